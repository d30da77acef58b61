#ifndef LONGLINEMODEL_H
#define LONGLINEMODEL_H

// The python scripts behind the random runs of edits (see
// tst_longlinerandomruns.cpp), for other runs checked against the same
// model.
namespace LongLineModel {

// Writes a text of short lines, and lines shown in pieces or nearly so:
// arguments seed, the path of its lines (UTF-8, LF), codec, line end,
// "1" for a byte order mark, the path of the file, and "pieces" or "whole".
extern const char *const textScript;
// Makes the edits of a JSON list of commands in the text of such lines:
// arguments the lines' path, the commands' path, the path for the MD5 of
// the text after each command (UTF-8, LF, one a line), codec, line end,
// "1" for a byte order mark, and the path of the file the last text saves
// as. The commands: {"op": "all", "find", "with", "case"} (Replace All),
// "one" (Replace of the first match from "at"), "delete" and "paste"
// ("from", "to", "with"), "case" ("from", "to", "upper"), "undo", "redo".
extern const char *const editScript;

} // namespace LongLineModel

#endif // LONGLINEMODEL_H
