#pragma once

#include <QString>

namespace kelza::owner_only_files {

// Files that hold the user's data (preferences, the local database) are readable and
// writable by their owner only: 0600 for a file, 0700 for a folder the client creates.
// On systems without POSIX permissions these only make sure the paths exist.

// Creates the missing folders of `folder`, each one owner-only; folders that exist are
// left as they are. False when a folder cannot be created.
bool makeFolders(const QString &folder);

// Creates the folders of the file's path as makeFolders does, then the file itself,
// empty and owner-only, when it does not exist; an existing file is made owner-only.
// False when the file cannot be created or its mode cannot be set.
bool prepareFile(const QString &path);

// Makes the file owner-only when it exists; true when it does not.
bool restrictFile(const QString &path);

} // namespace kelza::owner_only_files
