/*
 * Converts shortcuts between Qt key combinations and the stored JSON of a fixed key-code table and
 * modifier mask, and maps keys to X11 key symbols. Both directions of the code table search it
 * linearly through findIn, so a key missing from the table can be neither stored nor read back.
 * For a key in the table whose modifiers are among the four mapped ones, shortcutFromStored gives
 * back what storedValue stored.
 */
#include "platform/desktop/ShortcutKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The original platform's key codes of a US keyboard, by position.
constexpr std::pair<int, Qt::Key> kKeyCodes[] = {
    {0, Qt::Key_A},          {1, Qt::Key_S},         {2, Qt::Key_D},          {3, Qt::Key_F},
    {4, Qt::Key_H},          {5, Qt::Key_G},         {6, Qt::Key_Z},          {7, Qt::Key_X},
    {8, Qt::Key_C},          {9, Qt::Key_V},         {11, Qt::Key_B},         {12, Qt::Key_Q},
    {13, Qt::Key_W},         {14, Qt::Key_E},        {15, Qt::Key_R},         {16, Qt::Key_Y},
    {17, Qt::Key_T},         {18, Qt::Key_1},        {19, Qt::Key_2},         {20, Qt::Key_3},
    {21, Qt::Key_4},         {22, Qt::Key_6},        {23, Qt::Key_5},         {24, Qt::Key_Equal},
    {25, Qt::Key_9},         {26, Qt::Key_7},        {27, Qt::Key_Minus},     {28, Qt::Key_8},
    {29, Qt::Key_0},         {30, Qt::Key_BracketRight}, {31, Qt::Key_O},     {32, Qt::Key_U},
    {33, Qt::Key_BracketLeft}, {34, Qt::Key_I},      {35, Qt::Key_P},         {36, Qt::Key_Return},
    {37, Qt::Key_L},         {38, Qt::Key_J},        {39, Qt::Key_Apostrophe}, {40, Qt::Key_K},
    {41, Qt::Key_Semicolon}, {42, Qt::Key_Backslash}, {43, Qt::Key_Comma},    {44, Qt::Key_Slash},
    {45, Qt::Key_N},         {46, Qt::Key_M},        {47, Qt::Key_Period},    {48, Qt::Key_Tab},
    {49, Qt::Key_Space},     {50, Qt::Key_QuoteLeft}, {51, Qt::Key_Backspace}, {53, Qt::Key_Escape},
    {122, Qt::Key_F1},       {120, Qt::Key_F2},      {99, Qt::Key_F3},        {118, Qt::Key_F4},
    {96, Qt::Key_F5},        {97, Qt::Key_F6},       {98, Qt::Key_F7},        {100, Qt::Key_F8},
    {101, Qt::Key_F9},       {109, Qt::Key_F10},     {103, Qt::Key_F11},      {111, Qt::Key_F12},
    {114, Qt::Key_Insert},   {115, Qt::Key_Home},    {116, Qt::Key_PageUp},   {117, Qt::Key_Delete},
    {119, Qt::Key_End},      {121, Qt::Key_PageDown}, {123, Qt::Key_Left},    {124, Qt::Key_Right},
    {125, Qt::Key_Down},     {126, Qt::Key_Up},
};

// Other Qt modifiers, such as the keypad one, have no bit here and are dropped when a shortcut is
// stored.
constexpr std::pair<int, Qt::KeyboardModifier> kModifiers[] = {
    {256, Qt::ControlModifier}, {512, Qt::ShiftModifier}, {2048, Qt::AltModifier}, {4096, Qt::MetaModifier},
};

template <typename Entry, std::size_t N, typename Predicate>
const Entry *findIn(const Entry (&table)[N], Predicate predicate)
{
    // Returns the first match; nullptr tells "not found" apart from a found entry.
    const Entry *found = std::find_if(std::begin(table), std::end(table), predicate);
    return found == std::end(table) ? nullptr : found;
}

} // namespace

std::optional<int> ShortcutKeys::platformKeyCode(Qt::Key key)
{
    const auto byKey = [key](const auto &entry) { return entry.second == key; };
    if (const auto *entry = findIn(kKeyCodes, byKey))
        return entry->first;
    return std::nullopt;
}

std::optional<Qt::Key> ShortcutKeys::keyForPlatformCode(int code)
{
    const auto byCode = [code](const auto &entry) { return entry.first == code; };
    if (const auto *entry = findIn(kKeyCodes, byCode))
        return entry->second;
    return std::nullopt;
}

std::optional<UserDefaults::Value> ShortcutKeys::storedValue(QKeyCombination shortcut)
{
    const std::optional<int> code = platformKeyCode(shortcut.key());
    // A key outside the table, for example F13, or no key at all yields nothing, so such a
    // shortcut cannot be stored.
    if (!code)
        return std::nullopt;
    int mask = 0;
    for (const auto &[bit, modifier] : kModifiers) {
        if (shortcut.keyboardModifiers() & modifier)
            mask |= bit;
    }
    const QJsonObject object{{u"carbonKeyCode"_qs, *code}, {u"carbonModifiers"_qs, mask}};
    // The JSON is stored as a string value, and shortcutFromStored reads only string values.
    return UserDefaults::Value(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

UserDefaults::Value ShortcutKeys::clearedValue()
{
    // Like any value that is not a string, this false reads back as no shortcut.
    return UserDefaults::Value(false);
}

std::optional<QKeyCombination> ShortcutKeys::shortcutFromStored(const UserDefaults::Value &value)
{
    const auto *text = std::get_if<QString>(&value);
    if (!text)
        return std::nullopt;
    // Text that does not parse, or that is not a JSON object, gives an empty object, and the
    // missing fields then fail the isDouble checks.
    const QJsonObject object = QJsonDocument::fromJson(text->toUtf8()).object();
    const QJsonValue code = object.value(u"carbonKeyCode"_qs);
    const QJsonValue mask = object.value(u"carbonModifiers"_qs);
    if (!code.isDouble() || !mask.isDouble())
        return std::nullopt;
    // toInt(-1) gives −1 for a number that is not a whole int, and no entry has that code.
    const std::optional<Qt::Key> key = keyForPlatformCode(code.toInt(-1));
    if (!key)
        return std::nullopt;
    Qt::KeyboardModifiers modifiers;
    // Bits with no modifier in the table are ignored: a mask of 2305 still gives Ctrl+Alt.
    for (const auto &[bit, modifier] : kModifiers) {
        if (mask.toInt() & bit)
            modifiers |= modifier;
    }
    return QKeyCombination(modifiers, *key);
}

quint32 ShortcutKeys::keySymbol(Qt::Key key)
{
    // Letters come out lower case: Qt::Key_R gives 'r'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key - Qt::Key_A + 'a');
    // Other printable keys keep their Qt value, which is their ASCII code, for example
    // Qt::Key_Slash gives '/'.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return quint32(key);
    // Function keys are counted from one base: F1 gives 0xffbe and F12 gives 0xffbe + 11 = 0xffc9.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + quint32(key - Qt::Key_F1);
    static constexpr std::pair<Qt::Key, quint32> kSpecial[] = {
        {Qt::Key_Return, 0xff0d}, {Qt::Key_Tab, 0xff09},    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Escape, 0xff1b},
        {Qt::Key_Insert, 0xff63}, {Qt::Key_Delete, 0xffff}, {Qt::Key_Home, 0xff50},     {Qt::Key_End, 0xff57},
        {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}, {Qt::Key_Left, 0xff51},    {Qt::Key_Up, 0xff52},
        {Qt::Key_Right, 0xff53}, {Qt::Key_Down, 0xff54},
    };
    const auto *entry = findIn(kSpecial, [key](const auto &candidate) { return candidate.first == key; });
    // A key in none of the ranges and not in the table, such as Qt::Key_Print, gives 0.
    return entry ? entry->second : 0;
}
