#pragma once

// Lines of the message table that the record dialogs show.
inline constexpr int kAreYouSure = 0;
inline constexpr int kOverwriteFile = 2;
inline constexpr int kContentChanged = 5;
inline constexpr int kFileNotFound = 13;
inline constexpr int kOtherWriterChanged = 60;
