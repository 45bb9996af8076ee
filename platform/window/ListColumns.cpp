/*
 * Sizes tree-view columns with the style's own item measure. Sample texts, such as runs of "W" for
 * names, a date for every month, a time for every hour or repeated digits, are measured by
 * itemWidth as the item delegate would draw them. ShareColumns collects each header section's size
 * hint and each fixed column's widest text as that column's least width, plus a need for each name
 * column. ShareColumnWidths then divides the list's width, and splitByWeight hands out pixels
 * proportionally without losing any to rounding.
 */
#include "ListColumns.h"

#include <QDate>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTime>
#include <QTreeView>

namespace {

// Splits `amount` over the columns by their `weights`, exactly: the parts add up to `amount`.
QVector<int> splitByWeight(int amount, const QVector<int>& weights) {
    // Each part is the rounded-down cumulative share minus what was already given, so the parts
    // sum to `amount`. For example, 10 over {1,1,1} gives 3, 3, 4. A zero total yields all zeros.
    qint64 total = 0;
    for (int w : weights)
        total += w;
    QVector<int> parts(weights.size(), 0);
    if (total <= 0)
        return parts;
    qint64 running = 0;
    int handedOut = 0;
    for (int i = 0; i < weights.size(); ++i) {
        running += weights.at(i);
        const int upTo = static_cast<int>(amount * running / total);
        parts[i] = upTo - handedOut;
        handedOut = upTo;
    }
    return parts;
}

// As the item delegate measures a row: the style's size of an item with that text.
int itemWidth(const QTreeView* list, const QStringList& texts, bool withIcon, bool withTick) {
    // The icon takes the view's iconSize when valid, else the style's small icon size. An empty
    // `texts` gives 0.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    if (withIcon) {
        const int small = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(small, small);
    }
    if (withTick)
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    int widest = 0;
    for (const QString& text : texts) {
        option.text = text;
        widest =
            qMax(widest, list->style()
                             ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list)
                             .width());
    }
    return widest;
}

} // namespace

int NameColumnWidth(const QTreeView* list, bool withIcon, int length) {
    return TextColumnWidth(list, {QString(length, QLatin1Char('W'))}, withIcon);
}

int TickedNameColumnWidth(const QTreeView* list, int length) {
    return itemWidth(list, {QString(length, QLatin1Char('W'))}, false, true);
}

int TextColumnWidth(const QTreeView* list, const QStringList& texts, bool withIcon) {
    return itemWidth(list, texts, withIcon, false);
}

int ListWidthFor(const QTreeView* list, int columns) {
    return columns + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
           2 * list->frameWidth();
}

// Day 28 exists in every month, so all twelve dates are valid and have two-digit days.
QStringList DateTexts(const QString& format) {
    QStringList texts;
    for (int month = 1; month <= 12; ++month)
        texts << QDate(2088, month, 28).toString(format);
    return texts;
}

// Minutes and seconds of 58 give two-digit fields in every hour.
QStringList TimeTexts(const QString& format) {
    QStringList texts;
    for (int hour = 0; hour < 24; ++hour)
        texts << QTime(hour, 58, 58).toString(format);
    return texts;
}

// One text per digit, each repeated `length` times; length 2 gives "00" through "99".
QStringList DigitTexts(int length, bool hex) {
    QStringList texts;
    const QString digits = hex ? QStringLiteral("0123456789ABCDEF") : QStringLiteral("0123456789");
    for (const QChar digit : digits)
        texts << QString(length, digit);
    return texts;
}

QVector<int> ShareColumnWidths(int available, const QVector<int>& units, const QVector<int>& least,
                               const QVector<int>& need) {
    const int count = units.size();
    // A unit is a whole hundredth of the width; 450 pixels give 4 per unit. Missing entries of
    // `least` and `need` count as 0.
    const int unit = qMax(0, available) / 100;
    QVector<int> widths(count);
    int total = 0, unitSum = 0;
    for (int i = 0; i < count; ++i) {
        widths[i] = qMax(units.at(i) * unit, least.value(i));
        total += widths.at(i);
        unitSum += units.at(i);
    }
    // With shares over 100 the columns overrun the list anyway, so a name column is only widened
    // to its need, at most `available`.
    if (unitSum > 100) {
        for (int i = 0; i < count; ++i)
            if (need.value(i) > 0)
                widths[i] = qMax(widths.at(i), qMin(need.value(i), available));
        return widths;
    }
    // A name column wants at least its need. Another column's slack is its width above its least,
    // which it can give up.
    QVector<int> want(count, 0), slack(count, 0);
    int wanted = 0, giving = 0, others = 0;
    bool lacking = false;
    for (int i = 0; i < count; ++i) {
        if (need.value(i) > 0) {
            want[i] = qMax(widths.at(i), need.value(i));
            wanted += want.at(i);
            lacking = lacking || want.at(i) > widths.at(i);
        } else {
            slack[i] = qMax(0, widths.at(i) - least.value(i));
            giving += slack.at(i);
            others += widths.at(i);
        }
    }
    // Columns whose least is above their share may push the total past the list.
    if (!lacking && (wanted == 0 || total <= available))
        return widths;
    // Room the shares leave unused goes first; then the other columns give by their slack.
    const int room = qMax(0, available - others);
    // For example, with 400 available, other columns 250 wide and 50 of slack, and names wanting
    // 200: room is 150, taken 50, and both names get their full want.
    const int taken = qBound(0, wanted - room, giving);
    const QVector<int> given = splitByWeight(taken, slack);
    for (int i = 0; i < count; ++i)
        widths[i] -= given.at(i);
    // Names that still do not fit share the room by what each needs, never below its caption.
    const QVector<int> names = room + taken >= wanted ? want : splitByWeight(room + taken, want);
    // Only name columns change here; the others keep their widths after giving up slack.
    for (int i = 0; i < count; ++i)
        if (need.value(i) > 0)
            widths[i] = qMax(least.value(i), names.at(i));
    return widths;
}

// Columns beyond the header's count or beyond `units` are ignored, and so are entries that refer
// to them. A fixed column's least rises to its widest text.
void ShareColumns(QTreeView* list, const QVector<int>& units, const QVector<NameColumn>& names,
                  const QVector<FixedColumn>& fixed) {
    QHeaderView* header = list->header();
    const int count = qMin(int(units.size()), header->count());
    QVector<int> least(count), need(count, 0);
    for (int i = 0; i < count; ++i)
        least[i] = header->sectionSizeHint(i);
    for (const FixedColumn& f : fixed)
        if (f.column < count)
            least[f.column] = qMax(least.at(f.column), TextColumnWidth(list, f.texts, f.withIcon));
    for (const NameColumn& name : names)
        if (name.column < count)
            need[name.column] = NameColumnWidth(list, name.withIcon);
    const QVector<int> widths =
        ShareColumnWidths(qMax(0, list->width() - 16), units.mid(0, count), least, need);
    for (int i = 0; i < count; ++i)
        list->setColumnWidth(i, widths.at(i));
}
