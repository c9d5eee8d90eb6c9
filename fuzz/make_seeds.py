#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Every seed is made here from text, so the corpora can be rebuilt and stay
small: run `python3 fuzz/make_seeds.py` from the repository. The one seed cut
from a real font (corpus/pfb_reader/raw-cut-real-font) is made by
cut_real_font.sh with t1utils and is left alone here.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

# --- charstrings (Adobe Type 1 Font Format, chapter 6) ----------------------
COMMANDS = {
    "hstem": [1], "vstem": [3], "vmoveto": [4], "rlineto": [5], "hlineto": [6],
    "vlineto": [7], "rrcurveto": [8], "closepath": [9], "callsubr": [10],
    "return": [11], "hsbw": [13], "endchar": [14], "rmoveto": [21],
    "hmoveto": [22], "vhcurveto": [30], "hvcurveto": [31],
    "dotsection": [12, 0], "vstem3": [12, 1], "hstem3": [12, 2], "seac": [12, 6],
    "sbw": [12, 7], "div": [12, 12], "callothersubr": [12, 16], "pop": [12, 17],
    "setcurrentpoint": [12, 33],
}


def number(v):
    if -107 <= v <= 107:
        return bytes([v + 139])
    if 108 <= v <= 1131:
        w = v - 108
        return bytes([247 + w // 256, w % 256])
    if -1131 <= v <= -108:
        w = -v - 108
        return bytes([251 + w // 256, w % 256])
    return bytes([255]) + struct.pack(">i", v)


def cs(text):
    out = b""
    for word in text.split():
        out += bytes(COMMANDS[word]) if word in COMMANDS else number(int(word))
    return out


LEAD_IN = b"\x11\x22\x33\x44"


def encrypt(data, key):
    r = key
    out = bytearray()
    for b in data:
        c = b ^ (r >> 8)
        r = ((c + r) * 52845 + 22719) & 0xFFFF
        out.append(c)
    return bytes(out)


# --- a small font program as plain text --------------------------------------
STANDARD_SUBRS = [
    "3 0 callothersubr pop pop setcurrentpoint return",
    "0 1 callothersubr return",
    "0 2 callothersubr return",
    "return",
    "3 1 3 callothersubr pop callsubr return",
]

GLYPHS = [
    ("/.notdef", "0 500 hsbw endchar"),
    ("/A", "20 600 hsbw 0 20 hstem 0 50 vstem 100 0 rmoveto 400 hlineto 0 700 rlineto closepath endchar"),
    ("/B", "30 620 hsbw 4 callsubr 50 0 rmoveto 0 100 100 0 100 100 rrcurveto 0 200 vlineto closepath endchar"),
    ("/acute", "0 333 hsbw 100 500 rmoveto 50 100 rlineto -50 0 rlineto closepath endchar"),
    ("/Aacute", "20 600 hsbw 0 140 0 65 194 seac"),
    ("/O", "40 700 hsbw 0 1 callsubr 300 0 rmoveto 1 callsubr 10 0 0 2 callsubr 20 0 0 2 callsubr "
           "30 0 0 2 callsubr 40 0 0 2 callsubr 50 0 0 2 callsubr 60 0 0 2 callsubr 70 0 0 2 callsubr "
           "50 700 0 callsubr closepath 100 300 10 div hmoveto dotsection 0 10 20 10 40 10 hstem3 "
           "0 1 2 3 4 5 vstem3 endchar"),
    ("/C", "0 0 600 0 sbw 100 100 rmoveto 0 100 100 100 vhcurveto 100 0 100 -100 hvcurveto 200 300 setcurrentpoint endchar"),
]


def font_text(eol="\n", rd="RD", nd="ND", np="NP", subrs=STANDARD_SUBRS, glyphs=GLYPHS, declared=None,
              trailer=True, encoding=None):
    declared = declared or {}
    clear = [
        "%!PS-AdobeFont-1.0: FuzzSeed-Small 001.000",
        "%%Title: FuzzSeed-Small",
        "12 dict begin",
        "/FontInfo 9 dict dup begin",
        "/version (001.000) readonly def",
        "/FullName (Fuzz Seed Small) readonly def",
        "/FamilyName (Fuzz Seed) readonly def",
        "/Weight (Regular) readonly def",
        "end readonly def",
        "/FontName /FuzzSeed-Small def",
    ]
    clear += encoding or [
        "/Encoding 256 array",
        "0 1 255 {1 index exch /.notdef put} for",
        "dup 65 /A put", "dup 66 /B put", "dup 67 /C put", "dup 79 /O put",
        "dup 193 /Aacute put", "dup 194 /acute put",
        "readonly def",
    ]
    clear += [
        "/PaintType 0 def", "/FontType 1 def",
        "/FontMatrix [0.001 0 0 0.001 0 0] readonly def",
        "/FontBBox {-10 -20 900 800} readonly def",
        "currentdict end", "currentfile eexec",
    ]
    e = eol.encode()
    out = (eol.join(clear) + eol).encode()
    out += LEAD_IN
    private = [
        "dup /Private 8 dict dup begin",
        "/%s {string currentfile exch readstring pop} executeonly def" % rd,
        "/%s {noaccess def} executeonly def" % nd,
        "/%s {noaccess put} executeonly def" % np,
        "/BlueValues [-20 0 700 720] def",
        "/MinFeature {16 16} def",
        "/password 5839 def",
        "/Subrs %d array" % len(subrs),
    ]
    out += (eol.join(private) + eol).encode()
    for i, s in enumerate(subrs):
        body = LEAD_IN + (s if isinstance(s, bytes) else cs(s))
        n = declared.get(("subr", i), len(body))
        out += b"dup %d %d %s " % (i, n, rd.encode()) + body + b" " + np.encode() + e
    out += (nd + eol).encode()
    out += ("2 index /CharStrings %d dict dup begin" % len(glyphs) + eol).encode()
    for name, g in glyphs:
        body = LEAD_IN + (g if isinstance(g, bytes) else cs(g))
        n = declared.get(name, len(body))
        out += b"%s %d %s " % (name.encode(), n, rd.encode()) + body + b" " + nd.encode() + e
    closing = ["end", "end", "readonly put", "noaccess put",
               "dup /FontName get exch definefont pop", "mark currentfile closefile"]
    out += (eol.join(closing) + eol).encode()
    if trailer:
        out += ((("0" * 64) + eol) * 8 + "cleartomark" + eol).encode()
    return out


def to_pfb(text):
    """The same framing as the fuzz target's built mode, for raw seeds."""
    i = text.find(b"eexec")
    clear_end = i + 5
    while clear_end < len(text) and text[clear_end] in b"\r\n":
        clear_end += 1
    j = text.find(b"closefile", clear_end) + 9
    while j < len(text) and text[j] in b"\r\n":
        j += 1
    secret = bytearray(text[clear_end:j])
    # charstring-encrypt every body: the n bytes after "n RD "
    k = 0
    while k < len(secret):
        if secret[k:k + 1].isdigit() and (k == 0 or secret[k - 1] == 32):
            m = k
            while m < len(secret) and secret[m:m + 1].isdigit():
                m += 1
            if secret[m:m + 1] == b" " and secret[m + 1:m + 3] in (b"RD", b"-|") and secret[m + 3:m + 4] == b" ":
                n = int(secret[k:m])
                start = m + 4
                secret[start:start + n] = encrypt(bytes(secret[start:start + n]), 4330)
                k = start + n
                continue
            k = m
        else:
            k += 1
    secret = encrypt(bytes(secret), 55665)

    def seg(t, d):
        return bytes([128, t]) + struct.pack("<I", len(d)) + d

    return seg(1, text[:clear_end]) + seg(2, secret) + seg(1, text[j:]) + bytes([128, 3])


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    assert len(data) < 20000, (target, name, len(data))
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pfb_seeds():
    # built mode: flags bit 2; FixAnswer 1 unless said
    write("pfb_reader", "built-small", b"\x05\xff" + font_text())
    write("pfb_reader", "built-small-blocks-fix2", b"\x0e\x55" + font_text())
    write("pfb_reader", "built-cr-lines", b"\x05\x00" + font_text(eol="\r"))
    write("pfb_reader", "built-crlf-lines", b"\x06\xaa" + font_text(eol="\r\n"))
    write("pfb_reader", "built-dash-tokens", b"\x05\x00" + font_text(rd="-|", nd="|-", np="|"))
    write("pfb_reader", "built-wrong-lengths", b"\x06\x0f" + font_text(declared={("subr", 1): 2, "/A": 400}))
    write("pfb_reader", "built-no-trailer", b"\x05\x00" + font_text(trailer=False))
    long_body = cs("0 500 hsbw") + number(1) * 6100 + cs("endchar")
    write("pfb_reader", "built-long-charstring", b"\x06\xff" +
          font_text(glyphs=[("/.notdef", "0 500 hsbw endchar"), ("/long", long_body)]))
    write("pfb_reader", "built-standard-encoding", b"\x05\x00" +
          font_text(encoding=["/Encoding StandardEncoding def"], subrs=[]))
    write("pfb_reader", "built-hungarumlaut", b"\x15\x00" +
          font_text(glyphs=GLYPHS + [("/Otilde", "0 700 hsbw endchar"), ("/hungarumlaut", "0 333 hsbw endchar")]))
    write("pfb_reader", "built-abort", b"\x25\x00" + font_text())
    # raw mode: the file itself
    write("pfb_reader", "raw-small", b"\x01\x00" + to_pfb(font_text()))
    write("pfb_reader", "raw-cr-lines", b"\x02\xff" + to_pfb(font_text(eol="\r")))
    write("pfb_reader", "raw-clear-only", b"\x01\x00" + bytes([128, 1]) + struct.pack("<I", 20) +
          b"%!PS-AdobeFont-1.0\n" + b"\n" + bytes([128, 3]))
    write("pfb_reader", "raw-pfa-text", b"\x01\x00" + font_text()[:400])


def encoding_seeds():
    custom = ("%!PS\n/FontName /X def\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
              "dup 32 /space put\ndup 65 /A put\ndup 66 /B put\ndup 255 /ydieresis put\nreadonly def\n")
    write("encoding", "custom", "\x00\x00" + custom)
    write("encoding", "custom-ask", "\x01\xff" + custom.replace("\n", "\r"))
    write("encoding", "standard-ask-yes", "\x01\xff/Encoding StandardEncoding def\n")
    write("encoding", "standard-ask-no", "\x03\x00/Encoding StandardEncoding def\n")
    write("encoding", "isolatin1", "\x05\xff/Encoding ISOLatin1Encoding def\n")
    write("encoding", "ce", "\x01\xff%comment\n/Encoding CE def\n")
    vre = "%Custom encoding table for importing into Vorn(TM)\r\n/Encoding 256 array\r\n" \
          "0 1 255 {1 index exch /.notdef put} for\r\n" + \
          "".join("dup %d /g%d put\r\n" % (c, c) for c in range(0, 256, 7)) + "readonly def\r\n"
    write("encoding", "vre-table", "\x07\xff" + vre)
    write("encoding", "no-encoding", "\x00\x00%!PS-AdobeFont-1.0\n/FontName /X def\n")
    write("encoding", "unterminated", "\x00\x00/Encoding 256 array\ndup 65 /A put\ndup 300 /B put\ndup -1 /C put\n")
    write("encoding", "font-clear-text", "\x02\x00" + font_text()[:900].decode("latin-1"))


def csl_seeds():
    write("csl_list", "lf", "/A\n/B\n; a comment\n\n  /C  \n\t/D\t\n")
    write("csl_list", "crlf", "/.notdef\r\n/space\r\n;x\r\n/A\r\n")
    write("csl_list", "cr", "/A\r/B\r\r/C")
    write("csl_list", "blanks", " \t \n;\n \r\n/Z")


def codec_seeds():
    for name, g in GLYPHS:
        write("charstring_codec", "body" + name.replace("/", "-").replace(".", "_"), cs(g))
    write("charstring_codec", "body-numbers", b"".join(number(v) for v in
                                                      (0, 107, -107, 108, 1131, -108, -1131, 1132, -1132,
                                                       32000, -32000, 2147483647, -2147483648)) + b"\x0e")
    write("charstring_codec", "body-unnamed", b"\x00\x02\x0f\x10\x11\x12\x13\x14\x0c\x03\x0c\x20\x0c")
    write("charstring_codec", "text", "\x05\x02  0 600 hsbw   100 0 rmoveto 400 hlineto closepath endchar ")
    write("charstring_codec", "text-errors", "\x03\x00 0 600 hsbw 99999999 foo 1.5 - + endchar")
    write("charstring_codec", "hex", "8BF8EC0D0E")
    write("charstring_codec", "hex-crlf", "8bf8ec0d0e\r\n")


def interpreter_seeds():
    subrs = [cs(s) for s in STANDARD_SUBRS]
    sep = b"|subr|"
    for i, (name, g) in enumerate(GLYPHS):
        flags = [0x00, 0x01, 0x02, 0x08, 0x0b, 0x14, 0x31, 0xf9][i % 8]
        write("interpreter", "glyph" + name.replace("/", "-").replace(".", "_"),
              bytes([flags, 7 + i]) + cs(g) + sep + sep.join(subrs))
    write("interpreter", "mm-blend", bytes([0x04, 3]) +
          cs("0 500 hsbw 10 20 30 40 2 14 callothersubr 1 1 callothersubr pop pop 100 100 rlineto endchar") +
          sep + sep.join(subrs))
    write("interpreter", "recursion", bytes([0x02, 1]) + cs("0 500 hsbw 0 callsubr endchar") + sep +
          cs("0 callsubr return"))
    write("interpreter", "stack-overflow", bytes([0x00, 1]) + cs("0 500 hsbw " + "1 " * 30 + "rlineto endchar"))
    write("interpreter", "no-hsbw", bytes([0x01, 0]) + cs("100 100 rmoveto 50 0 rlineto closepath"))


def tokens_seeds():
    subrs = [cs(s) for s in STANDARD_SUBRS] + [cs("10 20 hstem 30 40 vstem return"), cs("5 callsubr 1 0 hmoveto return"),
                                               cs("7 return"), cs("0 50 rlineto return")]
    sep = b"|subr|"
    tail = sep + sep.join(subrs)
    hinted = cs("0 500 hsbw 5 4 callsubr 100 0 rmoveto 6 1 3 callothersubr pop callsubr 50 hlineto"
                " 8 callsubr 7 callsubr callsubr closepath endchar")
    write("tokens", "expand-hints", bytes([0x00, 1]) + hinted + tail)
    write("tokens", "expand-returns", bytes([0x02, 2]) + hinted + tail)
    write("tokens", "keep", bytes([0x03, 3]) + hinted + tail)
    write("tokens", "flex-div-blend", bytes([0x04, 5]) + cs("0 500 hsbw 0 1 callothersubr 10 20 2 14 callothersubr pop"
          " 7 2 div 1 0 div 0 0 0 3 0 callothersubr pop pop setcurrentpoint 1 2 2 20 callothersubr pop endchar") + tail)
    write("tokens", "errors", bytes([0x00, 9]) + cs("0 500 hsbw") + bytes([255, 0, 0, 0x9C, 0x40, 12, 5, 2]) + tail)
    write("tokens", "filled-buffer", bytes([0x08, 77]) + cs("1 2 rlineto 9 callsubr") + tail)
    write("tokens", "recursion", bytes([0x00, 1]) + cs("0 callsubr") + sep + cs("0 callsubr 0 callsubr return"))


def profile_seeds():
    ini = ("[View]\r\nGrid=1\r\nCharacter = 0 \r\n\r\n[Settings]\r\nFlatness=8\r\nFixAnswer=2\r\n"
           "TextBoxFontName=Small Fonts\r\n[settings]\r\nFlatness=99\r\n")
    write("profile_file", "settings", ini + "\0g|View|grid|\ni|Settings|FLATNESS|\ns|View|Grid|0\n"
          "s|New|Key|value\nd|View|Character|\nD|settings||\nh|VIEW|grid|\nf\n")
    write("profile_file", "lf-only", "[A]\nx=1\ny=2\n[B]\nz=\n\0s|A|y|3\ns|B|w|4\nw|C|k|v\ng|A|x|\x02")
    write("profile_file", "no-newline-end", "key=before section\n[S]\nk=v\0s|S|k|w\ns|T|k|v")
    write("profile_file", "odd-lines", "[ spaced ]\n =nokey\n[]\n=\n[S\nk\n\0s|spaced|k|v\ns|S|k|v\nd|S|k|")
    write("profile_file", "dmf", "[Settings]\r\nWidth=16\r\nHeight=16\r\n\0i|Settings|Width|\ns|Settings|Height|24\n")


def bridge_seeds():
    write("bridge_args", "open", "/usr/bin/dlgprx32\0-o\0/home/user/font.pfb")
    write("bridge_args", "copy", "dlgprx32\0-c\0a.pfb\0b.pfb")
    write("bridge_args", "help", "dlgprx32\0-?\0-HELP\0--help\0-x\0-")
    write("bridge_args", "name-query", "dlgprx32\0/tmp/some file.pfb")
    write("bridge_args", "save", "dlgprx32\0-s\0-m\0x\0y\0z")


def code_text_seeds():
    head = ("% Test (/fonts/test.pfb)\r\n% Subrs and CharStrings exported for manual editing\r\n"
            "% by Vorn(TM) - PostScript Type 1 font editor\r\n% as /tmp/VORNTM1.TXT\r\n\r\n")
    std = ["3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return",
           "0 2 callothersubr return", "return", "1 3 callothersubr pop callsubr return"]
    subrs = "".join("Subroutine_%05d\r\n  %s\r\n \r\n" % (i, t) for i, t in enumerate(std))
    chars = ("CharString_/A\r\n  0 500 hsbw\r\n  10 10 rmoveto\r\n  100 0 rlineto\r\n  closepath\r\n"
             "  endchar\r\n \r\nCharString_B\r\n  0 600 hsbw 5 callsubr endchar\r\n \r\n")
    write("code_text", "exported", "\x02" + head + subrs + "Subroutine_00005\r\n  50 hlineto return\r\n \r\n" + chars)
    write("code_text", "gaps", "\x02" + subrs.replace("Subroutine_00002", "Subroutine_00009") + chars)
    write("code_text", "hint-blocks", "\x02" + subrs + "CharString_/H\r\n  0 500 hsbw newhints 0 50 hstem endhints"
          " 0 0 rmoveto newhints endhints newhints 3 callsubr endhints endchar\r\n \r\n")
    write("code_text", "damaged", "\x01" + "Subroutine_-0001\n  return\nSubroutine_00000\n  RETURN\n\n"
          "Subroutine_00000\r  return\r\rCharString_/A B\n  endchar\n\nCharString_/C\n  0 1 hsbw"
          " newhints 5 hstem endchar\nCharString_/D\n  99999999999 hsbw")
    write("code_text", "lf-only", "\x03" + (subrs + chars).replace("\r\n", "\n"))


def to_pfa(text, digits=64, eol=b"\n"):
    """The font as PFA: the encrypted part of to_pfb in hexadecimal."""
    pfb = to_pfb(text)
    parts, at = [], 0
    while pfb[at + 1] != 3:
        n = struct.unpack("<I", pfb[at + 2:at + 6])[0]
        parts.append((pfb[at + 1], pfb[at + 6:at + 6 + n]))
        at += 6 + n
    out = b""
    for kind, data in parts:
        if kind == 1:
            out += data
        else:
            hexed = data.hex().encode()
            out += b"".join(hexed[i:i + digits] + eol for i in range(0, len(hexed), digits))
    return out


def pfa_seeds():
    write("pfa_reader", "built-small", b"\x04\xff" + font_text())
    write("pfa_reader", "built-upper-crlf", b"\x0d\x55" + font_text(eol="\r\n"))
    write("pfa_reader", "built-cr-lines-t1", b"\x05\x00" + font_text(eol="\r"))
    write("pfa_reader", "raw-small", b"\x01\x00" + to_pfa(font_text()))
    write("pfa_reader", "raw-short-lines", b"\x02\xaa" + to_pfa(font_text(eol="\r\n"), 30, b"\r\n"))
    write("pfa_reader", "raw-no-trailer", b"\x01\x00" + to_pfa(font_text(trailer=False)))
    write("pfa_reader", "raw-odd-digits", b"\x00\x00" + to_pfa(font_text())[:1200] + b"a\n")


def settings_seeds():
    ini = ("[View]\r\nGrid=1\r\nSubroutines=0\r\n[Settings]\r\nGridFrequencyX=50\r\nFlatness=200\r\n"
           "TextBoxFontSize=9\r\nTextBoxFontName=  Courier  \r\nFixAnswer=7\r\nCreatePSFile=/tmp/x/VORNSAMP.PS\r\n"
           "hungarumlaut=1\r\n[PackFont]\r\nShortestMatch=3\r\nNotificationSound=ab\r\n"
           "[GenDMF]\r\nDMFFile=/home/u/dots/SAMPLE.DMF\r\n[Paths]\r\nPFBOpenPath=/home/u/fonts\r\n")
    write("settings_file", "full", "\x01" + ini)
    write("settings_file", "lf-and-sets", "\x01" + ini.replace("\r\n", "\n") +
          "\0View.Grid=0\nsettings.flatness= 12 \nPackFont.NotificationSound=/usr/share/sounds/done.wav\n"
          "GenDMF.DMFFile=NAME.DMF\nSettings.TextBoxFontSize=48.6\nNo.Such=1\nSettings.Guideline=-99999\n")
    write("settings_file", "empty-values", "\x01[View]\nGrid=\n[Settings]\nGuideline=&H10\nNudgeDistance=0x7\n"
          "TextBoxFontBold=yes\nCreatePSFile=\nExecuteRIP=gs -q\n\0Settings.ExecuteRIP=\nSettings.CreatePSFile=\n")
    write("settings_file", "odd-lines", "\x00Grid=1\n[View\nGrid\n[]\n=1\n[View]\r[Settings]\rFlatness=3\r")


def clipboard_seeds():
    # flags (list), selection, host answers, then the clipboard's text
    listing, encoding, kern = 0, 1, 2
    body = cs("0 500 hsbw 10 20 rmoveto 30 hlineto closepath endchar")
    lead = LEAD_IN + body
    hexbody = lead.hex().upper()
    write("clipboard_records", "charstring", bytes([listing, 250, 0xff]) +
          b"CharString /A " + hexbody.encode() + b"\r\nCharString /period " + hexbody.encode() + b"\r\n")
    write("clipboard_records", "subroutine", bytes([listing, 12, 0]) +
          b"Subroutine 3 " + (LEAD_IN + cs("1 2 return")).hex().encode() + b"\r\nSubroutine 99 8B0B\n")
    write("clipboard_records", "textlines", bytes([listing | 4, 3, 0x55]) +
          b"Textline /Foo 1 def\r\nTextline /Subrs 2 array\r\nTextline \rOther record\r\n")
    write("clipboard_records", "unbound", bytes([listing, 251, 0xff]) +
          b"UnboundChr /B 0 600 hsbw newhints 0 50 hstem endhints 10 10 rmoveto endchar\r\n"
          b"UnboundSub 0 3 callsubr return\r\n")
    write("clipboard_records", "damaged", bytes([listing, 20, 0]) +
          b"CharString /X 8B8\r\nCharString  \r\nSubroutine x ZZ\r\nCharString /Y " + b"8B" * 3100 + b"\r\n")
    write("clipboard_records", "encoding", bytes([encoding, 64, 0]) +
          b"Encoding /A\r\nEncoding  B \r\nEncoding /.notdef\r\nEncoding\r\nKernPair A B 1\r\n")
    write("clipboard_records", "encoding-last-slot", bytes([encoding, 255, 0]) + b"Encoding /A\r\nEncoding /B\r\n")
    write("clipboard_records", "kern-pairs", bytes([kern, 1, 0]) +
          b"KernPair A period -40\r\nKernPair /period /A 99999\r\nKernPair A\r\nKernPair Q Z 1\r\n"
          b"KernPair A A &H7FFF\r\n")


def vorndll_seeds():
    # script length, script, then the file: op bits 0-1 (0 text line, 1 eexec
    # line, 2 body, 3 set the state from the next two bytes), bits 2-7 the size
    def op(kind, bits):
        return (bits << 2) | kind

    text_1537, eexec_1537 = op(0, 7), op(1, 7)
    font = to_pfb(font_text())
    # the joined segments, as the reader hands them to the library
    clear_len = struct.unpack("<I", font[2:6])[0]
    clear = font[6:6 + clear_len]
    rest = font[6 + clear_len:]
    secret_len = struct.unpack("<I", rest[2:6])[0]
    secret = rest[6:6 + secret_len]
    joined = clear + secret
    lines = clear.count(b"\n")
    script = bytes([text_1537] * lines + [3, 0xD9, 0x71] + [eexec_1537] * 12 + [op(2, 4 | (5 << 3))] + [eexec_1537] * 4)
    write("vorndll_lines", "font", bytes([len(script)]) + script + joined)
    short = bytes([op(0, 0), op(0, 1), op(0, 2), op(0, 3 | 0x20), op(0, 4 | 0x30), op(1, 0), op(2, 0), op(2, 7)])
    write("vorndll_lines", "short-buffers", bytes([len(short)]) + short + b"a\rbc\ndef\r\nghijklmnop\n" + b"q" * 40)
    write("vorndll_lines", "eof", bytes([4, op(0, 7), op(1, 7), op(2, 6), op(0, 7)]) + b"no line end")
    write("vorndll_lines", "state", bytes([6, 3, 0xff, 0xff, op(1, 7), 3, 0x80]) + encrypt(b"x" * 50 + b"\r" + b"y" * 9, 4330))


if __name__ == "__main__":
    pfb_seeds()
    pfa_seeds()
    encoding_seeds()
    csl_seeds()
    codec_seeds()
    interpreter_seeds()
    tokens_seeds()
    profile_seeds()
    bridge_seeds()
    code_text_seeds()
    settings_seeds()
    clipboard_seeds()
    vorndll_seeds()
