#pragma once

#include <string>
#include <vector>

namespace cantivo::engrave {

// The marks around the notes that the drawing pass hands on: grace groups, voltas, line titles
// and the system bracket. The default draws none of them.
class LineExtras {
public:
    virtual ~LineExtras() = default;

    // A grace group (its text without the brackets), side 1 before its note, 2 after. Returns
    // the width it takes in twips and sets topTwips to the group's top.
    virtual double graceGroup(double /*x*/, double /*y*/, const std::u32string& /*text*/, int /*side*/,
                              double& topTwips) {
        topTwips = 0;
        return 0;
    }
    // "r", "t" or "y" at x on the line whose top is t; H the height of "1", w1 its width.
    virtual void voltaMark(char32_t /*mark*/, double /*x*/, double /*t*/, double /*H*/, double /*w1*/,
                           double /*lineLeft*/) {}
    // A bar line was drawn in the slot at x; xPast is x + 0.8 of the bar glyph's width.
    virtual void voltaBarLine(double /*xPast*/) {}  // a line without extras has no volta
    virtual void voltaLineEnd(double /*t*/, double /*H*/) {}  // nor its end
    // True while "`" and "~" must not be drawn (the current volta label has a text).
    virtual bool voltaHidesGlyphs() const { return false; }  // no volta label without extras
    // The title of voice line `voice` (from 0), ending at x, centred on the band y..y+height.
    virtual void lineTitle(double /*x*/, double /*y*/, double /*height*/, int /*voice*/) {}  // nor titles
    // The bracket of a record with several voice lines, after the record's bottom is known.
    virtual void systemBracket(const std::vector<double>& /*lineTops*/, const std::vector<double>& /*lineHeights*/,
                               double /*bottomTwips*/) {}
};

}  // namespace cantivo::engrave
