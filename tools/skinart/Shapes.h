// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shapes for the art: coverage masks made by sampling a shape 4 x 4 times per
// pixel, colour mixing and gradients.

#include <cstdint>
#include <functional>

#include "gfx/Picture.h"

namespace hibiki::art {

// inside(x, y) for a point in pixel units (pixel (i, j) covers [i, i+1) x [j, j+1)).
using Shape = std::function<bool(double x, double y)>;

// Coverage of the shape per pixel as 0..255, scaled by strength (0..1).
TGreyPicture Mask(int width, int height, const Shape& shape, double strength = 1.0);
// Lays the colour over the picture at (x, y) through a coverage mask.
void Paint(TPicture& picture, int x, int y, const TGreyPicture& mask, uint32_t colour);
// Mask values raised to at least those of another mask of the same size.
void Merge(TGreyPicture& into, const TGreyPicture& from);

uint32_t Rgb(int r, int g, int b);
uint32_t Mix(uint32_t a, uint32_t b, double t);
// Fills the rectangle with a vertical gradient from top to bottom.
void VerticalGradient(TPicture& picture, const TRect& rect, uint32_t top, uint32_t bottom);
void FillRect(TPicture& picture, const TRect& rect, uint32_t colour);

// Shapes.
Shape RoundRect(double left, double top, double right, double bottom, double radius);
Shape Circle(double cx, double cy, double r);
Shape Polygon(std::initializer_list<std::pair<double, double>> points);
// A bar of thickness t between two points with pointed (mitred) ends: the LCD
// segment shape, horizontal or vertical.
Shape Segment(double x0, double y0, double x1, double y1, double t);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
// The shape leaned to the right by slant pixels per pixel upwards from baseY.
Shape Slanted(Shape s, double slant, double baseY);

}  // namespace hibiki::art
