/*
 * Parses localized format texts with "%@" and "%d" placeholders, sequential or positional, and
 * fills them in. parse makes one pass over the format. It yields pieces that are either views of
 * its literal text or argument indexes, plus one type per argument. placeholderTypes returns those
 * types, and formatText checks the arguments' count and types against them before joining the
 * pieces.
 */
#include "data/TextFormatter.h"

namespace {

struct Piece
{
    // A view into the format text, so it is valid only while that text lives.
    QStringView literal;
    qsizetype argument = -1; // the index of the argument that replaces this piece, or -1 for the literal
};

struct ParsedFormat
{
    QList<Piece> pieces;
    QList<PlaceholderType> types;
};

std::optional<PlaceholderType> typeOf(QChar conversion)
{
    if (conversion == u'@')
        return PlaceholderType::string;
    if (conversion == u'd')
        return PlaceholderType::integer;
    return std::nullopt;
}

std::optional<ParsedFormat> parse(QStringView format)
{
    ParsedFormat result;
    QList<std::optional<PlaceholderType>> types; // by argument; empty slots are arguments no placeholder names
    bool positional = false;
    bool sequential = false;
    qsizetype literalStart = 0;
    qsizetype i = 0;
    const qsizetype size = format.size();
    while (i < size) {
        if (format[i] != u'%') {
            ++i;
            continue;
        }
        if (i > literalStart)
            result.pieces.append({format.sliced(literalStart, i - literalStart)});
        ++i;
        // "%%" adds a piece viewing the second percent sign, and literal text starts again after
        // it.
        if (i < size && format[i] == u'%') {
            result.pieces.append({format.sliced(i, 1)});
            literalStart = ++i;
            continue;
        }
        qsizetype argument = -1;
        qsizetype digitsEnd = i;
        while (digitsEnd < size && format[digitsEnd] >= u'0' && format[digitsEnd] <= u'9')
            ++digitsEnd;
        // Digits count as a position only when "$" follows. For "%5d" the parse goes on as
        // sequential with i still at the "5", which is no conversion, so the format is malformed.
        if (digitsEnd > i && digitsEnd < size && format[digitsEnd] == u'$') {
            bool ok = false;
            const int number = format.sliced(i, digitsEnd - i).toInt(&ok);
            // Bounded, so that a text like "%99999999$@" cannot make us allocate a huge table.
            if (!ok || number < 1 || number > 99)
                return std::nullopt;
            // "%2$@" names argument index 1.
            argument = number - 1;
            positional = true;
            i = digitsEnd + 1;
        } else {
            // A sequential placeholder takes the next index after every slot so far: "%@ %d" gives
            // 0 and 1.
            argument = types.size();
            sequential = true;
        }
        // "%1$@ %d" mixes the styles and is malformed.
        if (positional && sequential)
            return std::nullopt;
        // A lone "%" or "%1$" at the end of the format is malformed.
        if (i >= size)
            return std::nullopt;
        const std::optional<PlaceholderType> type = typeOf(format[i]);
        if (!type)
            return std::nullopt;
        if (argument >= types.size())
            types.resize(argument + 1);
        // One argument used twice keeps one type: "%1$@ %1$@" is fine, "%1$@ %1$d" is malformed.
        if (types[argument] && *types[argument] != *type)
            return std::nullopt;
        types[argument] = type;
        result.pieces.append({{}, argument});
        literalStart = ++i;
    }
    if (size > literalStart)
        result.pieces.append({format.sliced(literalStart)});
    // A position that no placeholder names leaves a hole: "%2$@" alone is malformed.
    for (const std::optional<PlaceholderType> &type : types) {
        if (!type)
            return std::nullopt;
        result.types.append(*type);
    }
    return result;
}

bool matches(PlaceholderType type, const LocalizedArgument &argument)
{
    return type == PlaceholderType::string ? std::holds_alternative<QString>(argument)
                                           : std::holds_alternative<qint64>(argument);
}

} // namespace

std::optional<QList<PlaceholderType>> placeholderTypes(QStringView format)
{
    std::optional<ParsedFormat> parsed = parse(format);
    if (!parsed)
        return std::nullopt;
    return parsed->types;
}

std::optional<QString> formatText(QStringView format, const QList<LocalizedArgument> &arguments)
{
    const std::optional<ParsedFormat> parsed = parse(format);
    // Extra or missing arguments make the whole result nothing rather than being ignored.
    if (!parsed || parsed->types.size() != arguments.size())
        return std::nullopt;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!matches(parsed->types[i], arguments[i]))
            return std::nullopt;
    }
    QString result;
    for (const Piece &piece : parsed->pieces) {
        if (piece.argument < 0) {
            result += piece.literal;
            continue;
        }
        const LocalizedArgument &argument = arguments[piece.argument];
        if (const QString *text = std::get_if<QString>(&argument))
            result += *text;
        else
            result += QString::number(std::get<qint64>(argument));
    }
    return result;
}
