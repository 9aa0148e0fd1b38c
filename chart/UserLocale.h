#pragma once

/// Takes the user's locale for dates, texts and sorting (the date pickers show 01.07.2013 to
/// a Norwegian user), while numbers keep the C locale's decimal point: report values are
/// parsed, registry keys made and clipboard tables written with a full stop everywhere. Messages
/// stay English, as the program's own texts are.
void UseUserLocale();
