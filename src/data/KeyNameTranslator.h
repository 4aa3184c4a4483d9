#pragma once

#include <QTranslator>

// The names of keys in the shortcuts shown to the user ("Ctrl+Alt+R", "Strg+Alt+R" in German), in the interface
// language. The toolkit names them through its translators wherever it shows a key sequence (the shortcut recorder,
// menus, a sequence's native text); this one answers from our own tables, so the names follow the chosen language
// and need no translation files of the toolkit's own.
class KeyNameTranslator final : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Made once and installed into the application.
    static void install();
};
