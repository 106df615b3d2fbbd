// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>

#include "base/NumberRule.h"
#include "platform/ColorChooser.h"
#include "platform/LineStyle.h"
#include "ui_CColor.h"

namespace {

// The biggest size the size list offers: the preview makes room for it.
constexpr int kRoomyPointSize = 14;

// Style list rows: bold counts 1, italic 2.
int StyleRow(const TFontSettings& font) {
    // This gives Regular 0, Bold 1, Italic 2 and Bold and Italic 3, the rows FormCreate adds;
    // StyleBoxClick reads the same two bits back from the row.
    return (font.Bold ? 1 : 0) + (font.Italic ? 2 : 0);
}

// A list exactly as tall as its rows and as wide as its longest row, its field as wide and
// with room for `fieldText`.
void FitToRows(QListWidget* list, QLineEdit* field, const QString& fieldText) {
    const int frame = 2 * list->frameWidth();
    // The wider of two needs: the longest row with the frame and two average characters to spare,
    // and the field's minimum with `fieldText` added, so list and field line up.
    const int width = std::max(
        list->sizeHintForColumn(0) + frame + 2 * list->fontMetrics().averageCharWidth(),
        field->minimumSizeHint().width() + field->fontMetrics().horizontalAdvance(fieldText));
    // Each row is counted as tall as row 0, so no scroll bar is needed.
    list->setFixedSize(width, list->count() * list->sizeHintForRow(0) + frame);
    field->setFixedWidth(width);
}

// The row the user picked in `list`: the selected one (the current row may be one that only
// has the focus); -1 when none is.
int PickedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> picked = list->selectedItems();
    // The first selected item; a current row without a selection counts as no pick.
    return picked.isEmpty() ? -1 : list->row(picked.front());
}

void SelectRow(QListWidget* list, int row) {
    // A selection by the program is no click.
    const QSignalBlocker quiet(list);
    // For -1 the selection is cleared as well, so PickedRow afterwards reports no pick.
    if (row < 0)
        list->clearSelection();
    list->setCurrentRow(row);
}

} // namespace

TChangeColor::TChangeColor(TColorChooser& chooser, TColor customColor, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ChangeColor>()), FChooser(chooser),
      FCustomColor(customColor) {
    FUi->setupUi(this);
    FUi->Image1->setPixmap(QPixmap(QStringLiteral(":/icons/MAINICON.png")));
    FUi->ColorCombo->SetItemHeight(16);
    FUi->ColorCombo->SetSortBy(TFnpComboColor::ccsUnsorted);
    // The chooser's sixteen boxes start white; SetCCButClick puts the custom colour into box 0
    // each time it opens the chooser.
    for (int box = 0; box < 16; ++box)
        FCustomColors << CustomColorText(box, 0xFFFFFF);

    // Room for six lines and a strip of free panel below them (a click there chooses the
    // background) at the list's biggest size; bigger sizes are cut off in the preview.
    TFontSettings roomy;
    roomy.Size = kRoomyPointSize;
    roomy.Bold = true;
    // logicalDpiY gives the pixel height the 14-point bold font has on this screen.
    const QFontMetrics metrics(ToQFont(roomy, logicalDpiY()));
    for (int kind = tgDate; kind <= tgWill; ++kind) {
        // Each line is fixed at the roomy height, so a size change never moves the lines; the
        // filter sends their mouse events to eventFilter.
        Preview(kind)->setFixedHeight(metrics.height());
        Preview(kind)->installEventFilter(this);
    }
    // The stretch below the six lines is the free strip where a click picks the background.
    FUi->ExampleLayout->addStretch();
    const QMargins margins = FUi->ExampleLayout->contentsMargins();
    // With a line height of 22, the height is 15 * 22 / 2 = 165 pixels: six lines and a strip of
    // one and a half lines, plus margins and frames.
    FUi->Example->setFixedSize(
        metrics.horizontalAdvance(QStringLiteral("Okt 10th    Dovu   15 years old ")) +
            margins.left() + margins.right() + 2 * FUi->Example->frameWidth(),
        15 * metrics.height() / 2 + margins.top() + margins.bottom() +
            2 * FUi->Example->frameWidth());
    FUi->Example->installEventFilter(this);

    // activated comes only from the user, so the program's setCurrentIndex in ShowKind and
    // ExampleClick does not run ComboBoxChange again.
    connect(FUi->ComboBox, &QComboBox::activated, this, &TChangeColor::ComboBoxChange);
    // The user picks an item by selecting it (a click, the arrow keys, Space) or by clicking the
    // one already chosen; the handlers give the same result when run twice. A list that gets
    // the focus makes its first row current without selecting it: no pick.
    connect(FUi->StyleBox, &QListWidget::itemSelectionChanged, this, &TChangeColor::StyleBoxClick);
    connect(FUi->StyleBox, &QListWidget::itemClicked, this, &TChangeColor::StyleBoxClick);
    connect(FUi->SizeBox, &QListWidget::itemSelectionChanged, this, &TChangeColor::SizeBoxClick);
    connect(FUi->SizeBox, &QListWidget::itemClicked, this, &TChangeColor::SizeBoxClick);
    // textChanged also fires on the program's setText in ShowKind and SizeBoxClick, where it
    // writes the size the fonts already have; the clear() for All gives an empty text, which
    // SizeNameChange refuses.
    connect(FUi->SizeName, &QLineEdit::textChanged, this, &TChangeColor::SizeNameChange);
    connect(FUi->ColorCombo, &TFnpComboColor::OnChange, this, &TChangeColor::ColorComboChange);
    connect(FUi->SetCCBut, &QPushButton::clicked, this, &TChangeColor::SetCCButClick);
    connect(FUi->OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate runs after the connections; its selections go through SelectRow or signal
    // blockers, so they change no font.
    FormCreate();
}

TChangeColor::~TChangeColor() = default;

QLabel* TChangeColor::Preview(int kind) const {
    switch (kind) {
    case tgDate:
        return FUi->VbDatum;
    case tgCounter:
        return FUi->VbCounter;
    case tgMoon:
        return FUi->VbMaan;
    case tgWas:
        return FUi->VbYesterday;
    case tgIs:
        return FUi->VbToday;
    default:
        // Every value other than the first five kinds gets the tomorrow line.
        return FUi->vbtomorrow;
    }
}

void TChangeColor::FormCreate() {
    // The item order must follow TTarget, as the current index is used as the target.
    FUi->ComboBox->addItems({QStringLiteral("Date"), QStringLiteral("Counter"),
                             QStringLiteral("Moon"), QStringLiteral("Past birthdays"),
                             QStringLiteral("Birthdays"), QStringLiteral("Coming birthdays"),
                             QStringLiteral("All"), QStringLiteral("Background")});
    // The dialog starts on All, with no style or size picked.
    FUi->ComboBox->setCurrentIndex(tgAll);
    {
        const QSignalBlocker quietStyle(FUi->StyleBox);
        const QSignalBlocker quietSize(FUi->SizeBox);
        FUi->StyleBox->addItems({QStringLiteral("Regular"), QStringLiteral("Bold"),
                                 QStringLiteral("Italic"), QStringLiteral("Bold and Italic")});
        FUi->SizeBox->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"),
                                QStringLiteral("14")});
    }
    // The lists are measured only after their items are added.
    FitToRows(FUi->StyleBox, FUi->StyleName, QString());
    FitToRows(FUi->SizeBox, FUi->SizeName, QStringLiteral("000000"));
    SelectRow(FUi->StyleBox, -1);
    SelectRow(FUi->SizeBox, -1);
    FillColorList();

    FUi->VbDatum->setText(QStringLiteral("Today is Oktober 10th"));
    FUi->VbCounter->setText(QStringLiteral("80 days before next Christmas"));
    FUi->VbMaan->setText(QStringLiteral("The moon is nearly full"));
    FUi->VbYesterday->setText(QStringLiteral("Okt 9th     Diro    20 years old"));
    FUi->VbToday->setText(QStringLiteral("Okt 10th    Dovu   15 years old"));
    FUi->vbtomorrow->setText(QStringLiteral("Okt 11th    Varo   31 years old"));
    // Until SetFonts is called, the preview shows default-constructed fonts.
    for (int kind = tgDate; kind <= tgWill; ++kind)
        ApplyFont(Preview(kind), FFonts[kind]);
    ApplyBackground(FUi->Example, FBackground);
}

void TChangeColor::FillColorList() {
    TFnpComboColor* list = FUi->ColorCombo;
    // The list is rebuilt whole, so a new custom colour replaces the old "Custom" entry.
    list->clear();
    list->AddColor(QStringLiteral("Default"), ColorBtnFace);
    list->AddColor(QStringLiteral("Background"), static_cast<TColor>(0x80000001));
    // A custom colour of -1 (only from a hand-edited file) is refused, leaving no "Custom".
    list->AddColor(QStringLiteral("Custom"), FCustomColor);
    const std::pair<const char*, TColor> named[] = {
        {"Black", 0x000000},  {"Maroon", 0x000080},  {"Red", 0x0000FF},    {"Green", 0x008000},
        {"Olive", 0x008080},  {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF}, {"Navy", 0x800000},
        {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},   {"Silver", 0xC0C0C0},
        {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
    };
    for (const auto& [name, color] : named)
        list->AddColor(QString::fromLatin1(name), color);
}

void TChangeColor::SetFonts(const TFontSettings& date, const TFontSettings& moon,
                            const TFontSettings& count, const TFontSettings& was,
                            const TFontSettings& is, const TFontSettings& will) {
    // The parameter order (date, moon, count) differs from TTarget's (date, counter, moon); each
    // font is stored by its kind.
    FFonts[tgDate] = date;
    FFonts[tgMoon] = moon;
    FFonts[tgCounter] = count;
    FFonts[tgWas] = was;
    FFonts[tgIs] = is;
    FFonts[tgWill] = will;
    for (int kind = tgDate; kind <= tgWill; ++kind)
        ApplyFont(Preview(kind), FFonts[kind]);
}

void TChangeColor::SetBackground(TColor color) {
    FBackground = color;
    // Stores and repaints together, so GetBackground always returns what the preview shows.
    ApplyBackground(FUi->Example, color);
}

void TChangeColor::GetFonts(TFontSettings& date, TFontSettings& moon, TFontSettings& count,
                            TFontSettings& was, TFontSettings& is, TFontSettings& will,
                            TColor& customColor) const {
    date = FFonts[tgDate];
    moon = FFonts[tgMoon];
    count = FFonts[tgCounter];
    was = FFonts[tgWas];
    is = FFonts[tgIs];
    will = FFonts[tgWill];
    customColor = FCustomColor;
}

template <typename F> void TChangeColor::ChangeTargetFonts(F change) {
    const int target = FUi->ComboBox->currentIndex();
    for (int kind = tgDate; kind <= tgWill; ++kind) {
        // For Background (index 7) no kind matches, so no font changes.
        if (target == kind || target == tgAll) {
            change(FFonts[kind]);
            ApplyFont(Preview(kind), FFonts[kind]);
        }
    }
}

void TChangeColor::SetFontControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(FUi->StyleName), static_cast<QWidget*>(FUi->StyleBox),
          static_cast<QWidget*>(FUi->SizeName), static_cast<QWidget*>(FUi->SizeBox)})
        control->setEnabled(enabled);
}

void TChangeColor::ShowKind(int kind) {
    // The font controls are enabled again, as Background switched them off.
    SetFontControlsEnabled(true);
    FUi->ComboBox->setCurrentIndex(kind);
    const TFontSettings& font = FFonts[kind];

    const int style = StyleRow(font);
    SelectRow(FUi->StyleBox, style);
    FUi->StyleName->setText(FUi->StyleBox->item(style)->text());

    const QString size = QString::number(font.Size);
    const QList<QListWidgetItem*> sizes = FUi->SizeBox->findItems(size, Qt::MatchExactly);
    // A size the list lacks, such as 9, leaves the list's selection as it was and shows only in
    // the field.
    if (!sizes.isEmpty())
        SelectRow(FUi->SizeBox, FUi->SizeBox->row(sizes.front()));
    FUi->SizeName->setText(size);

    FUi->ColorCombo->SelectColor(font.Color);
}

void TChangeColor::ComboBoxChange() {
    const int target = FUi->ComboBox->currentIndex();
    if (target >= tgDate && target <= tgWill) {
        ShowKind(target);
    } else if (target == tgAll) {
        // The enabled state and the colour stay as they are.
        SelectRow(FUi->StyleBox, -1);
        SelectRow(FUi->SizeBox, -1);
        FUi->StyleName->clear();
        FUi->SizeName->clear();
    } else if (target == tgBackground) {
        SetFontControlsEnabled(false);
        FUi->ColorCombo->SelectColor(FBackground);
    }
}

void TChangeColor::ExampleClick() {
    // The program's setCurrentIndex sends no activated signal, so the Background branch of
    // ComboBoxChange is repeated here.
    FUi->ComboBox->setCurrentIndex(tgBackground);
    SetFontControlsEnabled(false);
    FUi->ColorCombo->SelectColor(FBackground);
}

// Both the selection change and the click call this; writing the same bits twice gives the same
// fonts.
void TChangeColor::StyleBoxClick() {
    const int row = PickedRow(FUi->StyleBox);
    if (row < 0)
        return;
    FUi->StyleName->setText(FUi->StyleBox->item(row)->text());
    ChangeTargetFonts([row](TFontSettings& font) {
        // Row 3 sets Bold and Italic, row 0 clears both.
        font.Bold = (row & 1) != 0;
        font.Italic = (row & 2) != 0;
    });
}

void TChangeColor::SizeBoxClick() {
    const int row = PickedRow(FUi->SizeBox);
    if (row < 0)
        return;
    const QString text = FUi->SizeBox->item(row)->text();
    FUi->SizeName->setText(text);
    // The list's texts are always whole numbers (8, 10, 12 or 14).
    const int size = text.toInt();
    ChangeTargetFonts([size](TFontSettings& font) { font.Size = size; });
}

void TChangeColor::SizeNameChange() {
    const TIntParse size = ParseInteger(FUi->SizeName->text().toStdString());
    // A text that is not a number, or is zero or below, leaves each font at its last size; typing
    // "12" first sets size 1, then 12.
    if (!size.Ok || size.Value <= 0)
        return;
    ChangeTargetFonts([&size](TFontSettings& font) { font.Size = size.Value; });
}

void TChangeColor::ColorComboChange() {
    ApplyColor();
}

void TChangeColor::ApplyColor() {
    const TColor color = FUi->ColorCombo->SelectedColor();
    // For All the colour goes to all six lines; for Background only the panel changes.
    if (FUi->ComboBox->currentIndex() == tgBackground)
        SetBackground(color);
    else
        ChangeTargetFonts([color](TFontSettings& font) { font.Color = color; });
}

void TChangeColor::SetCCButClick() {
    FCustomColors[0] = CustomColorText(0, FCustomColor);
    const std::optional<TColor> chosen = FChooser.Choose(this, FLastChosen, FCustomColors);
    // Cancel leaves the custom colour, the list and the fonts unchanged.
    if (!chosen)
        return;
    FLastChosen = chosen;
    FCustomColor = *chosen;
    FillColorList();
    // The rebuilt list has lost its selection, so the new "Custom" entry is chosen and applied to
    // the current target.
    FUi->ColorCombo->SelectColor(FCustomColor);
    ApplyColor();
}

void TChangeColor::VbDatumClick() {
    ShowKind(tgDate);
}

void TChangeColor::VbCounterClick() {
    ShowKind(tgCounter);
}

void TChangeColor::VbMaanClick() {
    ShowKind(tgMoon);
}

void TChangeColor::VbYesterdayClick() {
    ShowKind(tgWas);
}

void TChangeColor::VbTodayClick() {
    ShowKind(tgIs);
}

void TChangeColor::VbTomorrowClick() {
    ShowKind(tgWill);
}

bool TChangeColor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A click: the left button let go over the widget it was pressed on.
    const bool click = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                       widget->rect().contains(mouse->position().toPoint());
    if (watched == FUi->Example) {
        if (click)
            ExampleClick();
        // The panel's events go on to the panel itself.
        return false;
    }
    using THandler = void (TChangeColor::*)();
    const std::pair<QLabel*, THandler> lines[] = {
        {FUi->VbDatum, &TChangeColor::VbDatumClick},
        {FUi->VbCounter, &TChangeColor::VbCounterClick},
        {FUi->VbMaan, &TChangeColor::VbMaanClick},
        {FUi->VbYesterday, &TChangeColor::VbYesterdayClick},
        {FUi->VbToday, &TChangeColor::VbTodayClick},
        {FUi->vbtomorrow, &TChangeColor::VbTomorrowClick},
    };
    for (const auto& [line, handler] : lines) {
        if (watched == line) {
            // Press and double-click on a line are swallowed as well, but only the release runs
            // its handler.
            if (click)
                (this->*handler)();
            return true; // a click on a line is no click on the panel
        }
    }
    return QDialog::eventFilter(watched, event);
}
