// Qt's own texts in the window speak Japanese: the text boxes' context menu, with Qt's catalogue
// (qt6-translations-l10n) loaded the way the program loads it, whatever the test's C locale; and
// each of the menu's characters is drawn from a face that has it. The build runs this test once
// more under a fontconfig that knows only DejaVu (NORVANE_TEST_NO_JAPANESE_FONT set): a desktop
// without any Japanese font, where only the game's own face has the menu's Japanese.
#include "fonts.h"
#include "qt_translation.h"
#include "window_fixture.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMenu>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

namespace {

// The menu entry's text as drawn: without the mnemonic's ampersand and the shortcut after a tab.
QString DrawnText(const QAction* action) {
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

} // namespace

namespace norvane::ui::test {

class TranslationTest : public QObject {
    Q_OBJECT

    QString m_desktopFace; // the face of the application's font as the desktop gave it

private slots:
    void initTestCase() {
        m_desktopFace = QFontInfo(QApplication::font()).family();
        QVERIFY(LoadQtTranslation());
        // The fonts set up as the program sets them up: the desktop's face, as fontconfig gives
        // it, is the face the toolkit draws the desktop's font in.
        QCOMPARE(Fonts().desktopFace, m_desktopFace);
        if (qEnvironmentVariableIsSet("NORVANE_TEST_NO_JAPANESE_FONT")) {
            // The run is what it claims to be: no installed face but the game's own has Japanese.
            QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
            japanese.removeAll(Fonts().designFace);
            QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(QStringLiteral(", "))));
            QCOMPARE(Fonts().designFace, QString::fromLatin1(StandInFamily));
        }
    }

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

    // The game's face stands behind the desktop's font in the menus, not in front of it: the font
    // the controls keep, and the menus' first face, is still the desktop's. And only in the menus:
    // behind the controls' font too, it would have the toolkit search fontconfig's fallbacks
    // before the first frame.
    void theGamesFaceStandsBehindTheDesktopsFont() {
        QCOMPARE(QFontInfo(QApplication::font()).family(), m_desktopFace);
        QCOMPARE(QApplication::font().families(), QStringList{m_desktopFace});
        const QFont menus = QApplication::font("QMenu");
        QCOMPARE(QFontInfo(menus).family(), m_desktopFace);
        QCOMPARE(menus.families().last(), Fonts().designFace);
    }

    // Every character of the menu, laid out in the menu's own font as the menu draws it, comes
    // from a face that has a glyph for it: no empty box, whatever the desktop's fonts. That face is
    // the desktop's font itself wherever it has the character and, for what it lacks, the game's
    // own face, not whichever face the system's fallback happens to find.
    void contextMenuDrawsEveryCharacter() {
        ShownWindow w;
        const std::unique_ptr<QMenu> menu(w.Find<QLineEdit>("Text1")->createStandardContextMenu());
        menu->ensurePolished(); // as before it shows: the menus' font is given to it then
        const QFont font = menu->font();
        const QRawFont desktop = QRawFont::fromFont(QFont(m_desktopFace));
        QString missing;
        for (const QAction* action : menu->actions()) {
            for (const QChar c : DrawnText(action)) {
                QTextLayout layout(QString(c), font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                const QList<QGlyphRun> runs = layout.glyphRuns();
                const QString face =
                    desktop.supportsCharacter(c) ? desktop.familyName() : Fonts().designFace;
                const bool drawn = !runs.isEmpty() &&
                                   std::all_of(runs.begin(), runs.end(), [&](const QGlyphRun& r) {
                                       const QList<quint32> glyphs = r.glyphIndexes();
                                       return r.rawFont().familyName() == face &&
                                              r.rawFont().supportsCharacter(c) &&
                                              std::none_of(glyphs.begin(), glyphs.end(),
                                                           [](quint32 g) { return g == 0; });
                                   });
                if (!drawn) {
                    missing += c + QStringLiteral(" (not from ") + face + QStringLiteral(") ");
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("drawn wrong: ") + missing));
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::TranslationTest)
#include "translation_test.moc"
