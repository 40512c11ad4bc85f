// The face compiled into the game: it has a glyph for every character the window can show, so
// no text of the game ever falls back to whatever faces happen to be installed.
#include "fonts.h"
#include "form_design.h"
#include "norvane/assets.h"
#include "session.h"
#include "to_qt.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QTest>
#include <set>
#include <string>
#include <vector>

namespace norvane::ui::test {
namespace {

// Every text the rules put on screen in a design font over a failed game and a completed one:
// the status messages, the clock, the mistake count and the problem number.
std::vector<std::string> TextsOfPlay() {
    using Kind = check::Action::Kind;
    std::vector<std::string> texts;
    const auto note = [&](const FormState& s) {
        for (const std::string* t : {&s.TimeText, &s.Text1, &s.Text2, &s.Text3, &s.Label3}) {
            texts.push_back(*t);
        }
    };

    check::Session failed;
    note(failed.State());
    failed.Play({Kind::SetUp});
    note(failed.State());
    for (int mistake = 0; mistake < 10; ++mistake) {
        failed.Play({Kind::Cell, 0}); // a given: always a mistake
        note(failed.State());
    }

    check::Session solved;
    solved.Play({Kind::SetUp});
    solved.Play({Kind::Ticks, 9 * 3600 + 58 * 60 + 47}); // every digit shows on the clock
    note(solved.State());
    for (int cell = 0; cell < CellCount; ++cell) {
        if (IsEmptyCell(solved.State(), cell)) {
            solved.Play({Kind::Tile, check::AnswerTileAt(solved.State(), cell)});
            solved.Play({Kind::Cell, cell});
        }
    }
    note(solved.State());
    return texts;
}

} // namespace

class StandInFaceTest : public QObject {
    Q_OBJECT

private slots:
    void coversEveryText() {
        const QRawFont face(assets::StandInFontData(), 15);
        QVERIFY(face.isValid());
        QCOMPARE(face.familyName(), QString::fromLatin1(StandInFamily));

        std::vector<QString> texts;
        for (const ControlDesign& c : Form1Design.controls) {
            if (!c.font.IsDefault()) {
                texts.push_back(FromUtf8(c.caption));
            }
        }
        for (const std::string& t : TextsOfPlay()) {
            texts.push_back(FromUtf8(t));
        }
        QVERIFY(texts.back().contains(QString::fromUtf8("正解です"))); // the game was completed

        std::set<char32_t> missing;
        for (const QString& text : texts) {
            for (const char32_t c : text.toUcs4()) {
                if (!face.supportsCharacter(c)) {
                    missing.insert(c);
                }
            }
        }
        QString list;
        for (const char32_t c : missing) {
            list += QString::fromUcs4(&c, 1);
        }
        QVERIFY2(missing.empty(), qPrintable(QStringLiteral("no glyph for: ") + list));
    }

    // Typed into the number box: ASCII digits, signs and points and their full-width forms.
    void coversWhatTheNumberBoxReads() {
        const QRawFont face(assets::StandInFontData(), 19);
        for (const char* s : {"0123456789+-.", "０１２３４５６７８９＋－．"}) {
            for (const char32_t c : QString::fromUtf8(s).toUcs4()) {
                QVERIFY2(face.supportsCharacter(c), qPrintable(QString::fromUcs4(&c, 1)));
            }
        }
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::StandInFaceTest)
#include "standin_face_test.moc"
