#pragma once
// The key of a text laid out for a place and kept for the program's life (a header
// section's size, the font a control's caption fits with): the text, its font, the style
// and resolution it is laid out for, and what else of its place the layout reads.

#include <QFont>
#include <QHashFunctions>
#include <QSize>
#include <QString>

struct TextLayoutKey {
    QString text;
    QFont font;
    const void* style = nullptr;
    int dpi = 0;
    QSize room;                 // the place's size, where the layout reads it
    qint64 flags = 0;           // alignment, text format, wrapping...
    const char* kind = nullptr; // the class of the control, where it matters
    bool operator==(const TextLayoutKey&) const = default;
};

inline size_t qHash(const TextLayoutKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font, quintptr(k.style), k.dpi, k.room.width(), k.room.height(),
                      k.flags, quintptr(k.kind));
}
