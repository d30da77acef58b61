#ifndef TEXTCHANGE_H
#define TEXTCHANGE_H

// One edit of the text as the document makes it: `removed` characters at
// `from` taken out and `added` ones put in their place. A text cursor at a
// position within the removed range, or at either end of it, ends after
// the added text; when `keepsStart` it stays at `from` instead (the document
// puts text back that way where a cursor deleting forwards took it out, as
// the undo of the Delete key does).
struct TextChange
{
    int from;
    int removed;
    int added;
    bool keepsStart = false;

    // Where a text cursor at `position` goes with this edit.
    int moved(int position) const;
};

#endif // TEXTCHANGE_H
