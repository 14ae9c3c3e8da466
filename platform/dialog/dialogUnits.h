// Dialog units to pixels: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height.
#pragma once

struct BaseUnits {
    int x;  // average character width in pixels
    int y;  // character height in pixels
};

struct PixelRect {
    int x, y, width, height;
};

// Base units from the pixel width of the 52 letters A..Z a..z and the font's height.
BaseUnits baseUnitsFromFont(int alphabetWidth, int fontHeight);
// value * base / divisor rounded half away from zero.
int dialogUnitsToPixels(int value, int base, int divisor);
PixelRect dialogRectToPixels(int x, int y, int width, int height, BaseUnits units);
