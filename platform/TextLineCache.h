#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <unordered_map>

class QPainter;

// Lines of text laid out and shaped once and drawn from there. QPainter::drawText lays its
// text out anew on every call, and a report draws the same few thousand texts (dates, names,
// sites) on every one of its pages. Holds at most `capacity` lines: when it is full it starts
// afresh, so its memory stays bounded whatever the number of rows.
class TextLineCache {
public:
    explicit TextLineCache(int maxEntries = 8192);
    ~TextLineCache();
    TextLineCache(const TextLineCache&) = delete;
    TextLineCache& operator=(const TextLineCache&) = delete;

    // Draws `text` exactly as painter.drawText(box, align | Qt::AlignTop | Qt::TextSingleLine |
    // (clip ? 0 : Qt::TextDontClip), text) does: the same glyphs at the same places, and cut at
    // the box only where the text runs out of it. A line is laid out once for the painter's
    // font, its device's resolution and its direction. It keeps and places a line itself only
    // for Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter alone (Qt::AlignTop beside it or
    // not), the alignments a report passes; any other it hands to drawText.
    void Draw(QPainter& painter, const QRectF& box, int align, bool clip, const QString& text);
    int Size() const { return int(lines.size()); }

private:
    struct Key {
        QFont font;
        // Fonts compare equal on every device, but a size in points takes its pixels from
        // the resolution.
        int dpi;
        Qt::LayoutDirection direction;
        QString text;
        bool operator==(const Key& other) const {
            return font == other.font && dpi == other.dpi && direction == other.direction &&
                   text == other.text;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    class Line;

    const Line& lineFor(Key&& key);

    int capacity;
    std::unordered_map<Key, std::unique_ptr<Line>, KeyHash> lines;
};
