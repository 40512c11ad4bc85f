#include "accessible_names.h"

#include "picture_box.h"

#include <QAccessibleWidget>
#include <array>

namespace norvane::ui {
namespace {

constexpr std::array<const char*, 9> Bank1Kanji = {"學", "而", "時", "習", "之",
                                                   "不", "亦", "説", "乎"};
constexpr std::array<const char*, 9> Bank2Kanji = {"温", "故", "而", "知", "新",
                                                   "可", "以", "爲", "師"};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "3行目 5列目" for cell 22.
QString CellPlace(int i) {
    return U("%1行目 %2列目").arg(i / 9 + 1).arg(i % 9 + 1);
}

} // namespace

QString KanjiOf(Picture picture) {
    switch (PictureBank(picture)) {
    case 1:
        return U(Bank1Kanji[PictureIndex(picture)]);
    case 2:
        return U(Bank2Kanji[PictureIndex(picture)]);
    default:
        return {};
    }
}

QString AccessibleName(const ControlDesign& c, Picture picture) {
    const QString kanji = KanjiOf(picture);
    const std::string_view n = c.name;
    if (c.kind == ControlKind::TextBox) {
        return n == "Text1" ? U("問題番号") : n == "Text2" ? U("お手つき回数") : U("経過時間");
    }
    if (c.kind != ControlKind::PictureBox) {
        return QString::fromUtf8(c.caption.data(), static_cast<qsizetype>(c.caption.size()));
    }
    if (n == "Picture1") {
        return U("盤 %1：%2").arg(CellPlace(c.index), kanji.isEmpty() ? U("空き") : kanji);
    }
    if (n == "Picture3") {
        return kanji.isEmpty() ? U("答えの覆い %1").arg(CellPlace(c.index))
                               : U("答え %1：%2").arg(CellPlace(c.index), kanji);
    }
    if (n == "Picture2") {
        if (c.index == SelectionTile) {
            return U("選択した漢字：%1").arg(kanji.isEmpty() ? U("なし") : kanji);
        }
        return U("漢字の札 %1").arg(kanji);
    }
    if (n == "Picture5") {
        return U("縦の区切り線");
    }
    if (n == "Picture6") {
        return U("横の区切り線");
    }
    if (n == "Picture7" || n == "Picture8") {
        return U("問題%1の漢字 %2").arg(n == "Picture7" ? 1 : 2).arg(kanji);
    }
    if (n == "Picture9") {
        return U("空白の絵");
    }
    return U("表紙の絵"); // Picture4
}

QString AccessibleDescription(const ControlDesign& c) {
    const std::string_view n = c.name;
    if (n == "Command1") {
        return U("問題番号の問題を盤に並べ、時間を計り始めます");
    }
    if (n == "Command2") {
        return U("答えを盤に重ねて見せる、または隠します");
    }
    if (n == "Command3") {
        return U("問題番号を１つ増やします");
    }
    if (n == "Command4") {
        return U("問題番号を１つ減らします");
    }
    if (n == "Picture1") {
        return U("選択した漢字をこのマスに置きます");
    }
    if (n == "Picture2" && c.index != SelectionTile) {
        return U("この漢字を選択します");
    }
    return {};
}

namespace {

class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const PictureBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            return AccessibleName(box->Design(), box->Kanji());
        case QAccessible::Description:
            return AccessibleDescription(box->Design());
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* PictureBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(PictureBoxFactory);
    }
}

} // namespace norvane::ui
