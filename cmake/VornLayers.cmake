# The order of the engine's layers, in one place. Each folder includes its
# own headers and those of the folders it is built on, nothing else; each is
# one static library that links only those. cmake/CheckLayers.cmake reads
# this file and fails the build on any other include, and on a Qt header in
# an engine folder.

# The engine, bottom first.
set(VORN_LAYERS core fontfile glyph pack metrics dotmatrix app)
set(VORN_LAYER_USES_core "")
set(VORN_LAYER_USES_fontfile core)
set(VORN_LAYER_USES_glyph core)
set(VORN_LAYER_USES_pack core fontfile glyph)
set(VORN_LAYER_USES_metrics core fontfile glyph)
set(VORN_LAYER_USES_dotmatrix core fontfile glyph)
set(VORN_LAYER_USES_app core fontfile glyph pack metrics dotmatrix)

# Folders outside the engine whose includes are checked too (Qt is allowed
# there): the widgets of the glyph area, the metrics editor and the dot
# matrix editor, the dialog bridge, and the reading library, which is plain
# C on its own. app/ui/ sits on top of everything.
set(VORN_CHECKED_PARTS glyph/ui metrics/ui dotmatrix/ui dlgprx32 vorndll)
set(VORN_LAYER_USES_glyph/ui core glyph)
set(VORN_LAYER_USES_metrics/ui core fontfile glyph metrics glyph/ui)
set(VORN_LAYER_USES_dotmatrix/ui core fontfile glyph dotmatrix glyph/ui)
set(VORN_LAYER_USES_dlgprx32 core)
set(VORN_LAYER_USES_vorndll "")

# Wrong-way includes that are still there, as "FILE INCLUDED-HEADER", until
# those files take their own options. Remove an entry with its include; the
# check warns about entries no file needs any more.
set(VORN_LAYER_EXCEPTIONS)
