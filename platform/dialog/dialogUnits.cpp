/*
 * Turns template measures into pixels; dialogRectToPixels scales each edge by itself, horizontal
 * values over 4 and vertical ones over 8.
 */
#include "platform/dialog/dialogUnits.h"

BaseUnits baseUnitsFromFont(int alphabetWidth, int fontHeight) {
    // Width over 26 is twice the average; adding one before halving rounds it.
    return BaseUnits{(alphabetWidth / 26 + 1) / 2, fontHeight};
}

int dialogUnitsToPixels(int value, int base, int divisor) {
    long long product = (long long)value * base;
    long long half = divisor / 2;
    // Negatives are rounded as positives, then negated: 2 * 9 / 4 gives (18 + 2) / 4 = 5, and -2
    // gives -5.
    return int(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

PixelRect dialogRectToPixels(int x, int y, int width, int height, BaseUnits units) {
    return PixelRect{dialogUnitsToPixels(x, units.x, 4), dialogUnitsToPixels(y, units.y, 8),
                     dialogUnitsToPixels(width, units.x, 4), dialogUnitsToPixels(height, units.y, 8)};
}
