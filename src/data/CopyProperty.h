#pragma once

#include "data/RawValueEnum.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A reminder field that can go into the copied text.
enum class CopyProperty { title, notes, date, url, tags, priority, list };

template <>
struct RawValues<CopyProperty>
{
    static constexpr std::array<std::pair<CopyProperty, std::u16string_view>, 7> cases{{
        {CopyProperty::title, u"title"},
        {CopyProperty::notes, u"notes"},
        {CopyProperty::date, u"date"},
        {CopyProperty::url, u"url"},
        {CopyProperty::tags, u"tags"},
        {CopyProperty::priority, u"priority"},
        {CopyProperty::list, u"list"},
    }};
};

QString localizedName(CopyProperty property);

// One entry of the user's copy layout; the layout's order is the order of the fields in the copied text.
struct CopyPropertyOption
{
    CopyProperty property = CopyProperty::title;
    bool isEnabled = false;

    QString id() const { return rawValue(property); }
    friend bool operator==(const CopyPropertyOption &, const CopyPropertyOption &) = default;

    static QList<CopyPropertyOption> defaultOptions();
    // Keeps the entries in stored order and appends every missing field, switched off.
    static QList<CopyPropertyOption> normalized(const QList<CopyPropertyOption> &options);

    // The stored form: a JSON array of {"property": raw value, "isEnabled": bool}.
    static QByteArray encodeLayout(const QList<CopyPropertyOption> &options);
    // Any element that does not decode rejects the whole layout.
    static std::optional<QList<CopyPropertyOption>> decodeLayout(const QByteArray &json);
};
