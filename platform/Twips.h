#pragma once

#include <QtGlobal>

// The sizes the program keeps in twips (window sizes, report layouts) become pixels at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// To the nearest pixel: a size in twips is seldom a whole number of pixels.
inline int TwipsToPixels(double twips) {
    return qRound(twips / kTwipsPerPixel);
}
