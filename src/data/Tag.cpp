/*
 * Orders and de-duplicates tags. Ordering compares display names with an ICU collator for the
 * current locale, kept in statics and made again when the locale identifier changes. When there is
 * no collator or a comparison fails, Qt's case-insensitive comparison decides. uniqueTags keeps
 * the first tag met for each id, and sortTags sorts stably, so tags whose names compare equal keep
 * their input order.
 */
#include "data/Tag.h"

#include "platform/locale/Locale.h"

#include <QSet>

#include <unicode/coll.h>

#include <algorithm>
#include <memory>

namespace {

// Case-insensitive but accent-aware comparison in the current locale; made once per locale.
const icu::Collator *collator()
{
    static QString collatorLocale;
    static std::unique_ptr<icu::Collator> instance;
    const Locale locale = Locale::current();
    // The locale is recorded even when creation fails, so that locale does not retry and keeps
    // comparing through the fallback.
    if (!instance || collatorLocale != locale.identifier()) {
        UErrorCode status = U_ZERO_ERROR;
        instance.reset(icu::Collator::createInstance(locale.icu(), status));
        // Secondary strength tells "é" from "e" but not "A" from "a".
        if (U_FAILURE(status))
            instance.reset();
        else
            instance->setStrength(icu::Collator::SECONDARY);
        collatorLocale = locale.identifier();
    }
    return instance.get();
}

bool lessThan(const icu::Collator *c, const Tag &a, const Tag &b)
{
    if (c) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = c->compare(reinterpret_cast<const UChar *>(a.name.utf16()),
                                                   static_cast<int32_t>(a.name.size()),
                                                   reinterpret_cast<const UChar *>(b.name.utf16()),
                                                   static_cast<int32_t>(b.name.size()), status);
        if (U_SUCCESS(status))
            return result == UCOL_LESS;
    }
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

} // namespace

bool operator<(const Tag &a, const Tag &b)
{
    return lessThan(collator(), a, b);
}

std::optional<Tag> Tag::fromJson(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return fromName(value.toString());
}

QList<Tag> uniqueTags(const QList<Tag> &tags)
{
    QList<Tag> result;
    QSet<QString> seen;
    for (const Tag &tag : tags) {
        // "Work" and "work" share the id "work"; the first one met stays.
        if (seen.contains(tag.id))
            continue;
        seen.insert(tag.id);
        result.append(tag);
    }
    return result;
}

void sortTags(QList<Tag> &tags)
{
    // The collator is looked up once, not per comparison: finding the current locale is dearer than comparing, and a
    // file may carry thousands of tags.
    const icu::Collator *c = collator();
    std::stable_sort(tags.begin(), tags.end(), [c](const Tag &a, const Tag &b) { return lessThan(c, a, b); });
}
