/*
 * Turns the copy layout, an ordered list of reminder fields each switched on or off, into display
 * names, a default layout, a completed layout and a compact JSON text and back. encodeLayout
 * writes exactly what decodeLayout reads. A decoded layout may lack fields, and normalized appends
 * them switched off.
 */
#include "data/CopyProperty.h"

#include "data/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

QString localizedName(CopyProperty property)
{
    switch (property) {
    case CopyProperty::title: return nvlLocalized(LocalizedKey::copyPropertyTitle);
    case CopyProperty::notes: return nvlLocalized(LocalizedKey::copyPropertyNotes);
    case CopyProperty::date: return nvlLocalized(LocalizedKey::copyPropertyDate);
    case CopyProperty::url: return nvlLocalized(LocalizedKey::copyPropertyUrl);
    case CopyProperty::tags: return nvlLocalized(LocalizedKey::copyPropertyTags);
    case CopyProperty::priority: return nvlLocalized(LocalizedKey::copyPropertyPriority);
    case CopyProperty::list: return nvlLocalized(LocalizedKey::copyPropertyList);
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

QList<CopyPropertyOption> CopyPropertyOption::defaultOptions()
{
    QList<CopyPropertyOption> options;
    for (const CopyProperty property : allCases<CopyProperty>()) {
        // Title, notes, date and url start switched on, the rest off, in the order allCases
        // yields.
        const bool enabled = property == CopyProperty::title || property == CopyProperty::notes
                             || property == CopyProperty::date || property == CopyProperty::url;
        options.append({property, enabled});
    }
    return options;
}

QList<CopyPropertyOption> CopyPropertyOption::normalized(const QList<CopyPropertyOption> &options)
{
    QList<CopyPropertyOption> result = options;
    for (const CopyProperty property : allCases<CopyProperty>()) {
        // Presence is checked in the input, not in the growing result. Duplicate entries stay as
        // they are, and each missing field is appended once. Example: [url on] becomes url on,
        // followed by every other field off in allCases order.
        const bool present = std::any_of(options.cbegin(), options.cend(),
                                         [property](const CopyPropertyOption &o) { return o.property == property; });
        if (!present)
            result.append({property, false});
    }
    return result;
}

QByteArray CopyPropertyOption::encodeLayout(const QList<CopyPropertyOption> &options)
{
    QJsonArray array;
    for (const CopyPropertyOption &option : options)
        array.append(QJsonObject{{u"property"_qs, rawValue(option.property)}, {u"isEnabled"_qs, option.isEnabled}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<CopyPropertyOption>> CopyPropertyOption::decodeLayout(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error or a top-level value other than an array rejects the text. An empty array
    // decodes to an empty layout.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<CopyPropertyOption> options;
    for (const QJsonValue &element : document.array()) {
        const QJsonObject object = element.toObject();
        const QJsonValue property = object.value(u"property"_qs);
        const QJsonValue enabled = object.value(u"isEnabled"_qs);
        // toObject gives an empty object for a non-object element, so reading the keys first is
        // harmless. A missing or mistyped key rejects the whole layout, and extra keys are
        // ignored.
        if (!element.isObject() || !property.isString() || !enabled.isBool())
            return std::nullopt;
        // An unknown raw value rejects the layout too. Repeated fields are accepted.
        const auto parsed = fromRawValue<CopyProperty>(property.toString());
        if (!parsed)
            return std::nullopt;
        options.append({*parsed, enabled.toBool()});
    }
    return options;
}
