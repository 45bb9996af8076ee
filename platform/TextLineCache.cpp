#include "TextLineCache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// What drawText makes of a single line's text before laying it out.
QString singleLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return text;
}

// The alignments a cached line is placed by. Any other goes to drawText, which reads the
// painter's direction otherwise for no horizontal flag and for Qt::AlignAbsolute.
bool placedByCache(int align) {
    const int rest = align & ~int(Qt::AlignTop);
    return rest == Qt::AlignLeft || rest == Qt::AlignRight || rest == Qt::AlignHCenter;
}

} // namespace

// A text laid out as drawText lays out one line (left-aligned, no wrapping, the painter's
// direction), with the two widths drawText places and clips it by.
class TextLineCache::Line {
public:
    Line(const QString& text, const QFont& font, Qt::LayoutDirection direction)
        : layout(singleLine(text), font) {
        QTextOption option = layout.textOption();
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft); // drawText aligns the line itself
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        const QTextLine line = layout.lineAt(0);
        inkWidth = qMax<qreal>(0, line.naturalTextWidth());
        advance = line.horizontalAdvance();
        height = line.ascent() + line.descent();
        // Left to drawText: a text of more than one line (a line separator in it), which it
        // lays out only as far as the box reaches, and a text with length variants.
        byQt = layout.lineCount() != 1 || text.contains(QChar(0x9c));
    }

    // Where drawText puts a line of `width` in `box`.
    static qreal offset(const QRectF& box, int align, qreal width) {
        if (align & Qt::AlignRight)
            return box.width() - width;
        if (align & Qt::AlignHCenter)
            return (box.width() - width) / 2;
        return 0;
    }

    void draw(QPainter& painter, const QRectF& box, int align, bool clip) const {
        const QRectF bounds(box.x() + offset(box, align, inkWidth), box.y(), inkWidth, height);
        const bool cut = clip && !box.contains(bounds);
        if (cut) {
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
        }
        layout.lineAt(0).draw(&painter, QPointF(box.x() + offset(box, align, advance), box.y()));
        if (cut)
            painter.restore();
    }

    bool byQt = true;

private:
    QTextLayout layout;
    qreal inkWidth = 0;
    qreal advance = 0;
    qreal height = 0;
};

size_t TextLineCache::KeyHash::operator()(const Key& key) const {
    return qHashMulti(0, key.font, key.dpi, int(key.direction), key.text);
}

TextLineCache::TextLineCache(int maxEntries) : capacity(maxEntries) {}

TextLineCache::~TextLineCache() = default;

const TextLineCache::Line& TextLineCache::lineFor(Key&& key) {
    const auto it = lines.find(key);
    if (it != lines.end())
        return *it->second;
    if (int(lines.size()) >= capacity)
        lines.clear();
    auto line = std::make_unique<Line>(key.text, key.font, key.direction);
    return *lines.emplace(std::move(key), std::move(line)).first->second;
}

void TextLineCache::Draw(QPainter& painter, const QRectF& box, int align, bool clip,
                         const QString& text) {
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const Line* line =
        placedByCache(align)
            ? &lineFor(Key{painter.font(), painter.device()->logicalDpiY(), direction, text})
            : nullptr;
    if (!line || line->byQt) {
        painter.drawText(
            box, align | Qt::AlignTop | Qt::TextSingleLine | (clip ? 0 : int(Qt::TextDontClip)),
            text);
        return;
    }
    // drawText's alignment follows the direction: left is the side the line starts on.
    const int horizontal =
        direction == Qt::RightToLeft && (align & (Qt::AlignLeft | Qt::AlignRight))
            ? align ^ (Qt::AlignLeft | Qt::AlignRight)
            : align;
    line->draw(painter, box, horizontal, clip);
}
