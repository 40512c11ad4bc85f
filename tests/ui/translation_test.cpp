// Qt's own texts in the window speak Japanese: the text boxes' context menu, with Qt's catalogue
// (qt6-translations-l10n) loaded the way the program loads it, whatever the test's C locale.
#include "qt_translation.h"
#include "window_fixture.h"

#include <QAction>
#include <QMenu>

namespace norvane::ui::test {

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LoadQtTranslation()); }

    void contextMenuSpeaksJapanese_data() {
        QTest::addColumn<QString>("box");
        for (const char* box : {"Text1", "Text2", "Text3"}) {
            QTest::newRow(box) << QString::fromLatin1(box);
        }
    }
    void contextMenuSpeaksJapanese() {
        QFETCH(QString, box);
        ShownWindow w;
        const std::unique_ptr<QMenu> menu(
            w.Find<QLineEdit>(qPrintable(box))->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
        const QStringList expected = {
            QStringLiteral("元に戻す(&U)\tCtrl+Z"), QStringLiteral("やり直す(&R)\tCtrl+Y"),
            QStringLiteral("切り取り(&T)\tCtrl+X"), QStringLiteral("コピー(&C)\tCtrl+C"),
            QStringLiteral("貼り付け(&P)\tCtrl+V"), QStringLiteral("削除"),
            QStringLiteral("すべてを選択\tCtrl+A"),
        };
        QCOMPARE(texts, expected);
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::TranslationTest)
#include "translation_test.moc"
