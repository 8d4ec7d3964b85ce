#pragma once
// The studio's two languages: 0 Polish (the texts in the code), 1 English
// (the translation file built into the program). Switching sends every
// window a language-change event; windows fill their texts again in
// RetranslateUi().

namespace translations {

void SetLanguage(int index);
int Language();

}  // namespace translations
