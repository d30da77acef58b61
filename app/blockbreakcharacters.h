#ifndef BLOCKBREAKCHARACTERS_H
#define BLOCKBREAKCHARACTERS_H

class QString;

// The characters besides the line feed that the editor's text document turns
// into block breaks (U+2029, U+FDD0, U+FDD1): saved again, each would come
// out as a line feed. Finds them in a text and words the question put to the
// user before a file or an edit brings them in.
namespace BlockBreakCharacters {

// The position of the first one in `text`, or -1.
int first(const QString &text);

// The question before a file holding them opens, each kind named with its
// line; `first` is where the first one stands.
QString openQuestion(const QString &text, int first);
// The same question for a text an edit is about to put in (a paste, a
// replacement, an inserted character).
QString insertQuestion(const QString &text, int first);

} // namespace BlockBreakCharacters

#endif // BLOCKBREAKCHARACTERS_H
