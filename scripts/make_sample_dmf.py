#!/usr/bin/env python3
"""Writes data/SAMPLE.DMF: the sample dot matrix font, a 5 x 7 design with
two rows of descenders, printable ASCII from space to tilde (and the
StandardEncoding names of the two quotes), in the layout the dot matrix
editor saves. Run from the source tree: python3 scripts/make_sample_dmf.py"""
import os
import sys

# Seven rows above the baseline, then up to two rows of descenders; "#" is
# a dot. Glyphs begin in the first column; the advance is the rightmost dot
# plus the track kern of the settings, unless a width is given below.
G = {
    "space": [],
    "exclam": ["#", "#", "#", "#", "#", "", "#"],
    "quotedbl": ["# #", "# #", "# #"],
    "numbersign": [" # #", " # #", "#####", " # #", "#####", " # #", " # #"],
    "dollar": ["  #", " ####", "# #", " ###", "  # #", "#### ", "  #"],
    "percent": ["##", "##  #", "   #", "  #", " #", "#  ##", "   ##"],
    "ampersand": [" ##", "#  #", "# #", " #", "# # #", "#  #", " ## #"],
    "quotesingle": ["#", "#", "#"],
    "parenleft": ["  #", " #", "#", "#", "#", " #", "  #"],
    "parenright": ["#", " #", "  #", "  #", "  #", " #", "#"],
    "asterisk": ["", "  #", "# # #", " ###", "# # #", "  #"],
    "plus": ["", "  #", "  #", "#####", "  #", "  #"],
    "comma": ["", "", "", "", "", " #", " #", "#"],
    "hyphen": ["", "", "", "#####"],
    "period": ["", "", "", "", "", "##", "##"],
    "slash": ["", "    #", "   #", "  #", " #", "#"],
    "zero": [" ###", "#   #", "#  ##", "# # #", "##  #", "#   #", " ###"],
    "one": ["  #", " ##", "  #", "  #", "  #", "  #", " ###"],
    "two": [" ###", "#   #", "    #", "   #", "  #", " #", "#####"],
    "three": ["#####", "   #", "  #", "   #", "    #", "#   #", " ###"],
    "four": ["   #", "  ##", " # #", "#  #", "#####", "   #", "   #"],
    "five": ["#####", "#", "####", "    #", "    #", "#   #", " ###"],
    "six": ["  ##", " #", "#", "####", "#   #", "#   #", " ###"],
    "seven": ["#####", "    #", "   #", "  #", " #", " #", " #"],
    "eight": [" ###", "#   #", "#   #", " ###", "#   #", "#   #", " ###"],
    "nine": [" ###", "#   #", "#   #", " ####", "    #", "   #", " ##"],
    "colon": ["", "##", "##", "", "##", "##"],
    "semicolon": ["", " ##", " ##", "", " ##", " ##", "  #", " #"],
    "less": ["   #", "  #", " #", "#", " #", "  #", "   #"],
    "equal": ["", "", "#####", "", "#####"],
    "greater": ["#", " #", "  #", "   #", "  #", " #", "#"],
    "question": [" ###", "#   #", "    #", "   #", "  #", "", "  #"],
    "at": [" ###", "#   #", "    #", " ## #", "# # #", "# # #", " ###"],
    "A": [" ###", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["####", "#   #", "#   #", "####", "#   #", "#   #", "####"],
    "C": [" ###", "#   #", "#", "#", "#", "#   #", " ###"],
    "D": ["###", "#  #", "#   #", "#   #", "#   #", "#  #", "###"],
    "E": ["#####", "#", "#", "####", "#", "#", "#####"],
    "F": ["#####", "#", "#", "####", "#", "#", "#"],
    "G": [" ###", "#   #", "#", "# ###", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": ["###", " #", " #", " #", " #", " #", "###"],
    "J": ["  ###", "   #", "   #", "   #", "   #", "#  #", " ##"],
    "K": ["#   #", "#  #", "# #", "##", "# #", "#  #", "#   #"],
    "L": ["#", "#", "#", "#", "#", "#", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"],
    "O": [" ###", "#   #", "#   #", "#   #", "#   #", "#   #", " ###"],
    "P": ["####", "#   #", "#   #", "####", "#", "#", "#"],
    "Q": [" ###", "#   #", "#   #", "#   #", "# # #", "#  #", " ## #"],
    "R": ["####", "#   #", "#   #", "####", "# #", "#  #", "#   #"],
    "S": [" ####", "#", "#", " ###", "    #", "    #", "####"],
    "T": ["#####", "  #", "  #", "  #", "  #", "  #", "  #"],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ###"],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # #", "  #"],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # #"],
    "X": ["#   #", "#   #", " # #", "  #", " # #", "#   #", "#   #"],
    "Y": ["#   #", "#   #", " # #", "  #", "  #", "  #", "  #"],
    "Z": ["#####", "    #", "   #", "  #", " #", "#", "#####"],
    "bracketleft": ["###", "#", "#", "#", "#", "#", "###"],
    "backslash": ["", "#", " #", "  #", "   #", "    #"],
    "bracketright": ["###", "  #", "  #", "  #", "  #", "  #", "###"],
    "asciicircum": ["  #", " # #", "#   #"],
    "underscore": ["", "", "", "", "", "", "", "", "#####"],
    "grave": ["#", " #", "  #"],
    "a": ["", "", " ###", "    #", " ####", "#   #", " ####"],
    "b": ["#", "#", "# ##", "##  #", "#   #", "#   #", "####"],
    "c": ["", "", " ###", "#", "#", "#   #", " ###"],
    "d": ["    #", "    #", " ## #", "#  ##", "#   #", "#   #", " ####"],
    "e": ["", "", " ###", "#   #", "#####", "#", " ###"],
    "f": ["  ##", " #  #", " #", "###", " #", " #", " #"],
    "g": ["", "", " ####", "#   #", "#   #", " ####", "    #", "#   #", " ###"],
    "h": ["#", "#", "# ##", "##  #", "#   #", "#   #", "#   #"],
    "i": [" #", "", "##", " #", " #", " #", "###"],
    "j": ["   #", "", "  ##", "   #", "   #", "   #", "   #", "#  #", " ##"],
    "k": ["#", "#", "#  #", "# #", "##", "# #", "#  #"],
    "l": ["##", " #", " #", " #", " #", " #", "###"],
    "m": ["", "", "## #", "# # #", "# # #", "#   #", "#   #"],
    "n": ["", "", "# ##", "##  #", "#   #", "#   #", "#   #"],
    "o": ["", "", " ###", "#   #", "#   #", "#   #", " ###"],
    "p": ["", "", "####", "#   #", "#   #", "#   #", "####", "#", "#"],
    "q": ["", "", " ####", "#   #", "#   #", "#   #", " ####", "    #", "    #"],
    "r": ["", "", "# ##", "##  #", "#", "#", "#"],
    "s": ["", "", " ###", "#", " ###", "    #", "####"],
    "t": [" #", " #", "###", " #", " #", " #  #", "  ##"],
    "u": ["", "", "#   #", "#   #", "#   #", "#  ##", " ## #"],
    "v": ["", "", "#   #", "#   #", "#   #", " # #", "  #"],
    "w": ["", "", "#   #", "#   #", "# # #", "# # #", " # #"],
    "x": ["", "", "#   #", " # #", "  #", " # #", "#   #"],
    "y": ["", "", "#   #", "#   #", "#   #", " ####", "    #", "#   #", " ###"],
    "z": ["", "", "#####", "   #", "  #", " #", "#####"],
    "braceleft": ["  ##", " #", " #", "#", " #", " #", "  ##"],
    "bar": ["#", "#", "#", "#", "#", "#", "#"],
    "braceright": ["##", "  #", "  #", "   #", "  #", "  #", "##"],
    "asciitilde": ["", "", " #", "# # #", "   #"],
}
# The two quotes under their StandardEncoding names, as the new font's
# encoding has them at 39 and 96.
EXTRA = {"quoteright": [" #", " #", "#"], "quoteleft": ["#", " #", " #"]}
ORDER = ["space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
         "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
         "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
         "colon", "semicolon", "less", "equal", "greater", "question", "at"] + \
        [chr(c) for c in range(ord("A"), ord("Z") + 1)] + \
        ["bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave"] + \
        [chr(c) for c in range(ord("a"), ord("z") + 1)] + \
        ["braceleft", "bar", "braceright", "asciitilde", "quoteright", "quoteleft", ".notdef"]
# Widths in dot columns where the rightmost dot does not give a good one.
WIDTH = {"space": 3, ".notdef": 3}

SETTINGS = [
    "[Settings]",
    "DMFPixelGridWidth = 100",
    "DMFPixelGridHeight = 100",
    "DMFDotWidth = 88",
    "DMFDotHeight = 88",
    "DMFTrackKernInPixels = 1",
    "DMFBaseline = 2",
    "DMFIncludeStandardSubroutines = 0",
    "DMFSlantUnitsPerPixel = 0",
    "DMFSlantDot = 0",
    "DMFDotType = 0",
]


def main():
    glyphs = dict(G)
    glyphs.update(EXTRA)
    glyphs[".notdef"] = []
    assert len(G) == 95, len(G)
    out = "\r\n".join(SETTINGS) + "\r\n\r\n"
    for name in ORDER:
        rows = [r.rstrip().replace("#", "@") for r in glyphs[name]]
        while rows and not rows[-1]:
            rows.pop()
        assert len(rows) <= 9 and all(len(r) <= 5 for r in rows), name
        first = "/" + name + ("" if name not in WIDTH else ",," + str(WIDTH[name]))
        for line in [first] + rows:
            out += '"' + line + '"\r\n'
        out += "\r\n"
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "SAMPLE.DMF")
    with open(target, "wb") as f:
        f.write(out.encode("ascii"))


if __name__ == "__main__":
    main()
