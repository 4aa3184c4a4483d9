/*
 * Supplies names for shortcut keys in the interface language. It answers the toolkit's translation
 * lookups in the QShortcut context from a fixed table of key names. install puts one instance into
 * the application. Every later lookup for a listed name goes through nvlLocalized, so the name
 * follows whatever language that resolves to at the moment of the call.
 */
#include "data/KeyNameTranslator.h"

#include "data/Localization.h"

#include <QCoreApplication>

#include <cstring>
#include <utility>

namespace {

// The names the toolkit asks for, for the modifiers and for every named key a shortcut may be recorded with.
constexpr std::pair<const char *, LocalizedKey> keyNames[] = {
    {"Ctrl", LocalizedKey::shortcutKeyCtrl},           {"Shift", LocalizedKey::shortcutKeyShift},
    {"Alt", LocalizedKey::shortcutKeyAlt},             {"Meta", LocalizedKey::shortcutKeyMeta},
    {"Return", LocalizedKey::shortcutKeyReturn},       {"Tab", LocalizedKey::shortcutKeyTab},
    {"Space", LocalizedKey::shortcutKeySpace},         {"Backspace", LocalizedKey::shortcutKeyBackspace},
    {"Esc", LocalizedKey::shortcutKeyEsc},             {"Ins", LocalizedKey::shortcutKeyIns},
    {"Del", LocalizedKey::shortcutKeyDel},             {"Home", LocalizedKey::shortcutKeyHome},
    {"End", LocalizedKey::shortcutKeyEnd},             {"PgUp", LocalizedKey::shortcutKeyPgUp},
    {"PgDown", LocalizedKey::shortcutKeyPgDown},       {"Left", LocalizedKey::shortcutKeyLeft},
    {"Right", LocalizedKey::shortcutKeyRight},         {"Up", LocalizedKey::shortcutKeyUp},
    {"Down", LocalizedKey::shortcutKeyDown},
};

} // namespace

QString KeyNameTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    // An empty answer lets the toolkit try its other translators and then the source text, so only
    // QShortcut's key names are replaced.
    if (!context || !sourceText || std::strcmp(context, "QShortcut") != 0)
        return {};
    // An exact, case-sensitive match on the toolkit's name; disambiguation and count play no part.
    for (const auto &[name, key] : keyNames)
        if (std::strcmp(sourceText, name) == 0)
            return nvlLocalized(key);
    return {};
}

void KeyNameTranslator::install()
{
    // The static pointer turns repeated calls into no-ops. The application instance is the
    // translator's parent and so owns it.
    static KeyNameTranslator *installed = nullptr;
    if (installed)
        return;
    installed = new KeyNameTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}
