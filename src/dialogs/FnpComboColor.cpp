// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FnpComboColor.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/ColorConvert.h"

namespace {

// Paints the rows of the drop-down list through the combo box's own item painting.
class TColorItemDelegate final : public QStyledItemDelegate {
public:
    // The delegate is parented to the combo box, so it is destroyed with it, and it keeps the box
    // to paint through it, so the rows of the open list and the closed box's field are painted by
    // the same PaintItem.
    explicit TColorItemDelegate(TFnpComboColor* combo)
        : QStyledItemDelegate(combo), FCombo(combo) {}

    // Selected rows get the palette's highlight brush and highlighted text colour; all other rows
    // get the base brush and the normal text colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        FCombo->PaintItem(
            *painter, option.rect, index.row(), selected ? palette.highlight() : palette.base(),
            selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    }

    // Each row is as wide as the swatch strip, 4 pixels, the name and 4 more: with ColorWidth 18
    // and a name 50 pixels wide that is 76. Each row is ItemHeight high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int textWidth =
            option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        return {FCombo->ColorWidth() + 4 + textWidth + 4, FCombo->ItemHeight()};
    }

private:
    TFnpComboColor* FCombo;
};

} // namespace

// Not editable, so no line edit covers the field that paintEvent draws into.
TFnpComboColor::TFnpComboColor(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setItemDelegate(new TColorItemDelegate(this));
    // `activated` comes from the user's pick only.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT OnChange(); });
}

TColor TFnpComboColor::ColorAt(int index) const {
    return itemData(index).toInt();
}

// Equal items give false both ways, so AddColor puts a new item after its equals and the swaps of
// SetSortBy never reorder equals.
bool TFnpComboColor::Before(const QString& nameA, TColor colorA, const QString& nameB,
                            TColor colorB) const {
    switch (FSortBy) {
    case ccsColor:
        return colorA < colorB;
    case ccsText:
        // Byte-wise on the lower-case texts, so the order does not depend on the locale.
        return nameA.toLower().toUtf8() < nameB.toLower().toUtf8();
    case ccsUnsorted:
        break;
    }
    return false;
}

bool TFnpComboColor::AddColor(const QString& name, TColor color) {
    if (color == -1)
        return false;
    // The new item goes before the first existing item it strictly precedes: adding colour 10 to
    // 5, 10, 10, 20 tests false, false, false, then true at index 3, after both 10s.
    int at = count();
    if (FSortBy != ccsUnsorted) {
        for (int i = 0; i < count(); ++i) {
            if (Before(name, color, itemText(i), ColorAt(i))) {
                at = i;
                break;
            }
        }
    }
    // The box would select the first item of an empty list by itself: a new item selects
    // nothing.
    const QSignalBlocker quiet(this);
    // Signals are blocked for the rest of the method, so neither the box's own selection of a
    // first item nor its reset to -1 emits anything.
    const bool noneSelected = currentIndex() < 0;
    insertItem(at, name, QVariant(color));
    if (noneSelected)
        setCurrentIndex(-1);
    return true;
}

TColor TFnpComboColor::SelectedColor() const {
    return currentIndex() < 0 ? -1 : ColorAt(currentIndex());
}

// setCurrentIndex emits currentIndexChanged but not activated, so OnChange stays silent.
void TFnpComboColor::SelectColor(TColor color) {
    for (int i = 0; i < count(); ++i) {
        if (ColorAt(i) == color) {
            setCurrentIndex(i);
            return;
        }
    }
}

// The swatch is FColorWidth - 3 wide, so the smallest accepted width, 5, still gives a swatch 2
// pixels wide.
void TFnpComboColor::SetColorWidth(int width) {
    if (width <= 4 || width == FColorWidth)
        return;
    FColorWidth = width;
    Relayout();
}

// updateGeometry makes layouts ask sizeHint again, and doItemsLayout makes the list ask the
// delegate for new row sizes.
void TFnpComboColor::Relayout() {
    updateGeometry();
    update();
    view()->doItemsLayout();
    view()->viewport()->update();
}

// Only text and colour data change places; the current index stays on its row number.
void TFnpComboColor::SwapItems(int a, int b) {
    const QString nameA = itemText(a);
    const QVariant colorA = itemData(a);
    setItemText(a, itemText(b));
    setItemData(a, itemData(b));
    setItemText(b, nameA);
    setItemData(b, colorA);
}

void TFnpComboColor::SetSortBy(TSortBy sortBy) {
    FSortBy = sortBy;
    if (sortBy == ccsUnsorted)
        return;
    // Each pass moves the first item of the rest up to position i. The swaps leave the current
    // index on its row, so the colour is selected again afterwards: SelectColor takes the first
    // item with that colour. With nothing selected the colour is -1, which AddColor never stores,
    // so the selection stays empty.
    const TColor selected = SelectedColor();
    {
        const QSignalBlocker blocker(this);
        const int n = count();
        for (int i = 0; i + 1 < n; ++i)
            for (int j = n - 1; j > i; --j)
                if (Before(itemText(j), ColorAt(j), itemText(j - 1), ColorAt(j - 1)))
                    SwapItems(j, j - 1);
    }
    SelectColor(selected);
    update();
}

// With FItemHeight 16 and a font 20 pixels high this gives 22.
int TFnpComboColor::ItemHeight() const {
    // Names are never cut, whatever the desktop's font.
    return std::max(FItemHeight, fontMetrics().height() + 2);
}

void TFnpComboColor::SetItemHeight(int height) {
    if (height <= 0 || height == FItemHeight)
        return;
    FItemHeight = height;
    Relayout();
}

void TFnpComboColor::PaintItem(QPainter& painter, const QRect& rect, int index,
                               const QBrush& background, const QColor& textColor) const {
    // save and restore keep this method's clip, pen, brush and font from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, background);

    // Corners (left + 1, top + 1) and (left + ColorWidth - 1, top + ItemHeight - 1), the
    // latter excluded; a one-pixel pen draws a rectangle one pixel wider than its size.
    const QRect swatch(rect.left() + 1, rect.top() + 1, FColorWidth - 3, ItemHeight() - 3);
    // A width of 0 gives a one-pixel cosmetic pen: at (0,0), with ColorWidth 18 and ItemHeight 16,
    // the swatch is QRect(1,1,15,13) and its outline covers x 1..16 and y 1..14.
    painter.setPen(QPen(Qt::black, 0));
    // No colour leaves the swatch empty.
    const std::optional<QColor> color = ToQColor(ColorAt(index), palette());
    painter.setBrush(color ? QBrush(*color) : QBrush(Qt::NoBrush));
    painter.drawRect(swatch);

    // For a rect from x 0 to 99 with ColorWidth 18 the name spans x 22..99, inset one pixel at the
    // top and bottom.
    const QRect text(QPoint(rect.left() + FColorWidth + 4, rect.top() + 1),
                     QPoint(rect.right(), rect.bottom() - 1));
    // Nothing of the name, not even a glyph's overhang, reaches into the swatch's strip.
    painter.setClipRect(text, Qt::IntersectClip);
    painter.setPen(textColor);
    painter.setFont(font());
    // A name too long for its row is clipped at the right edge, not shortened with an ellipsis.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
    painter.restore();
}

void TFnpComboColor::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the frame and arrow; the item is then
    // painted by PaintItem.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int height = ItemHeight();
    // A field 24 high with items 16 high puts the item 4 pixels down.
    const QRect item(field.left(), field.top() + (field.height() - height) / 2, field.width(),
                     height);
    // The clip keeps a taller item from painting over the frame or the arrow.
    painter.setClipRect(field);
    PaintItem(
        painter, item, currentIndex(), Qt::NoBrush,
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
}

QSize TFnpComboColor::WithSwatch(QSize size) const {
    // A base hint of 100x22 with ColorWidth 18 and ItemHeight 16 becomes 122x22.
    size.rwidth() += FColorWidth + 4;
    size.setHeight(std::max(size.height(), ItemHeight() + 4));
    return size;
}

QSize TFnpComboColor::sizeHint() const {
    return WithSwatch(QComboBox::sizeHint());
}

QSize TFnpComboColor::minimumSizeHint() const {
    return WithSwatch(QComboBox::minimumSizeHint());
}
