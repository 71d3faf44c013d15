#pragma once

// CSS's math functions, calc(), min(), max(), clamp() and the others (trigonometry, pow(), sqrt(),
// abs(), sign(), mod(), round(), ...), over numbers, percentages and angles, wherever a color
// function takes a number.

#include "csstokens.h"

#include <QLatin1StringView>

#include <optional>
#include <span>

enum class MathType { Number, Percentage, Angle };

// A value worked out; an angle in degrees.
struct MathValue
{
    double value = 0;
    MathType type = MathType::Number;
};

// A name that stands for a number inside, as a relative color's channels do.
struct MathKeyword
{
    QLatin1StringView name;
    double value = 0;
};
using MathKeywords = std::span<const MathKeyword>;

// An angle in degrees, given in the unit named (deg, grad, rad, turn); nothing for another unit.
std::optional<double> DegreesOf(QStringView unit, double value);

bool IsMathFunction(const Token &token);

// The value of one component value: a number, a percentage, an angle, a keyword, or a math
// function worked out, with blanks required around "+" and "-" and one type on both sides of
// them, as CSS requires. Nothing for anything else, or for math nested deeper than a page nests
// it. A result that is no number (0/0) is zero, as CSS makes it.
std::optional<MathValue> MathValueOf(TokenSpan item, MathKeywords keywords);
