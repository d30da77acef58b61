#ifndef LANGUAGEMODELDATA_H
#define LANGUAGEMODELDATA_H

// The character statistics of the languages the refusal advice knows, as
// scripts/make-language-models.py writes them (the format is described
// there): the language's code, the kind of letters it is written in
// ("Latin", "Cyrillic", "Greek", "Hebrew", "Arabic", "Thai", or "CJK" for
// Chinese, Japanese and Korean) and its table.
struct LanguageModelData
{
    const char *name;
    const char *family;
    const char *table;
};

extern const LanguageModelData languageModelData[];
extern const int languageModelDataCount;

#endif // LANGUAGEMODELDATA_H
