#include "filequestions.h"

FileQuestions::~FileQuestions() = default;
