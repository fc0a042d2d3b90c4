// CSchemePlacement: one corner of a rectangle that follows the window size: a
// base plus 256ths of the width and of the height, for x and for y.
#pragma once

class CSchemePlacement {
public:
    CSchemePlacement() = default;
    CSchemePlacement(int xBase, int xPerWidth, int xPerHeight, int yBase, int yPerWidth, int yPerHeight)
        : m_v{xBase, xPerWidth, xPerHeight, yBase, yPerWidth, yPerHeight} {}

    // Each product is shifted on its own (rounding toward minus infinity); a
    // result beyond the int range is held at its end.
    int GetX(int width, int height) const { return Coordinate(m_v[0], m_v[1], m_v[2], width, height); }
    int GetY(int width, int height) const { return Coordinate(m_v[3], m_v[4], m_v[5], width, height); }

    // x base, x per width, x per height, y base, y per width, y per height.
    void Get(int values[6]) const;
    void Set(const int values[6]);

    friend bool operator==(const CSchemePlacement&, const CSchemePlacement&) = default;

private:
    static int Coordinate(int base, int perWidth, int perHeight, int width, int height);

    int m_v[6] = {0, 0, 0, 0, 0, 0};
};
