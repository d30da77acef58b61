/*
 * report() tells any real failure before passing `done` back unchanged.
 */
#include "filequestions.h"

#include "filefailure.h"

FileQuestions::~FileQuestions() = default;

bool FileQuestions::report(bool done, const FileFailure &failure)
{
    if (!done && failure.kind() != FileFailure::None)
        tell(failure);
    return done;
}
