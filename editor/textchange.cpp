/*
 * Maps a cursor position through one edit of the text.
 */
#include "textchange.h"

int TextChange::moved(int position) const
{
    if (position < from)
        return position;
    // Past the removed range it shifts, e.g. from 5, removed 2, added 3: 8 becomes 9.
    if (position > from + removed)
        return position + added - removed;
    return keepsStart ? from : from + added;
}
