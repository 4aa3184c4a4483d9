#pragma once

#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/locale/Locale.h"

#include <QFile>
#include <QTemporaryDir>

// Points the shared settings at an empty file of a temporary folder and the current locale back at the environment.
class SharedSettingsFixture
{
public:
    // For init(): false when the folder could not be made.
    bool reset()
    {
        if (!m_dir.isValid())
            return false;
        const QString path = m_dir.filePath(u"settings.json"_qs);
        QFile::remove(path);
        UserDefaults::setStandardFilePath(path);
        UserPreferences::resetSharedForTesting();
        Locale::setCurrentForTesting({});
        return true;
    }

private:
    QTemporaryDir m_dir;
};
