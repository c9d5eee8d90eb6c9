/* The FreeType side of the outline benchmark: every glyph of a Type 1 font,
   unscaled and unhinted, printed in the text form of "vorn-cli glyph --all":
   "glyph /NAME width WX", then "moveto X Y", "lineto X Y",
   "curveto X1 Y1 X2 Y2 X3 Y3" and "closepath" per contour. */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdio.h>
#include <string.h>

typedef struct {
  FILE* out;
  FT_Vector start;
  FT_Vector pendingLine; /* a lineto held back: the closing segment is not printed */
  int hasPending;
  int open;
} Printer;

static void Flush(Printer* p) {
  if (p->hasPending) fprintf(p->out, "lineto %ld %ld\n", (long)p->pendingLine.x, (long)p->pendingLine.y);
  p->hasPending = 0;
}

static void EndContour(Printer* p) {
  if (!p->open) return;
  /* FT_Outline_Decompose closes every contour with a line back to its start. */
  if (p->hasPending && p->pendingLine.x == p->start.x && p->pendingLine.y == p->start.y) p->hasPending = 0;
  Flush(p);
  fputs("closepath\n", p->out);
  p->open = 0;
}

static int MoveTo(const FT_Vector* to, void* user) {
  Printer* p = (Printer*)user;
  EndContour(p);
  p->start = *to;
  p->open = 1;
  fprintf(p->out, "moveto %ld %ld\n", (long)to->x, (long)to->y);
  return 0;
}

static int LineTo(const FT_Vector* to, void* user) {
  Printer* p = (Printer*)user;
  Flush(p);
  p->pendingLine = *to;
  p->hasPending = 1;
  return 0;
}

static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  Printer* p = (Printer*)user;
  Flush(p);
  fprintf(p->out, "conicto %ld %ld %ld %ld\n", (long)c->x, (long)c->y, (long)to->x, (long)to->y);
  return 0;
}

static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Printer* p = (Printer*)user;
  Flush(p);
  fprintf(p->out, "curveto %ld %ld %ld %ld %ld %ld\n", (long)c1->x, (long)c1->y, (long)c2->x, (long)c2->y,
          (long)to->x, (long)to->y);
  return 0;
}

int main(int argc, char** argv) {
  FT_Library library;
  FT_Face face;
  FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  static char buffer[1 << 16];
  Printer printer;
  FT_Long i;
  if (argc != 2) {
    fprintf(stderr, "usage: ft_outline FONT\n");
    return 2;
  }
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
    fprintf(stderr, "ft_outline: cannot open %s\n", argv[1]);
    return 1;
  }
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  memset(&printer, 0, sizeof printer);
  printer.out = stdout;
  for (i = 0; i < face->num_glyphs; ++i) {
    char name[256] = "";
    if (FT_Load_Glyph(face, (FT_UInt)i, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
      fprintf(stderr, "ft_outline: glyph %ld not loaded\n", (long)i);
      continue;
    }
    FT_Get_Glyph_Name(face, (FT_UInt)i, name, sizeof name);
    printf("glyph /%s width %ld\n", name, (long)face->glyph->metrics.horiAdvance);
    printer.open = 0;
    printer.hasPending = 0;
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &printer);
    EndContour(&printer);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
