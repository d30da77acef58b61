/*
 * Gives the reader's process-wide state its starting values: no codec read yet, and the byte order
 * mark question still asked.
 */
#include "readstate.h"

QByteArray lastReadCodec = QByteArrayLiteral("NONE");

bool showBomDialog = true;
