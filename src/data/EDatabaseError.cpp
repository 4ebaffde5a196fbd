/*
 * Throws EDatabaseError with a message text, plain or with up to four arguments inserted.
 */
#include "data/EDatabaseError.h"

void DatabaseError(const char* message)
{
    throw EDatabaseError(MessageText(message));
}

void DatabaseErrorFmt(const char* message, const String& arg1, const String& arg2, const String& arg3,
                      const String& arg4)
{
    // One pass, so that an argument that itself contains "%2" is not substituted again.
    const String pattern = MessageText(message);
    const String* args[] = {&arg1, &arg2, &arg3, &arg4};
    String text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'4') {
            // "%2" picks args[1]. A "%" at the end, or before anything but 1 to 4, is copied as it
            // stands.
            text += *args[pattern[i + 1].unicode() - u'1'];
            ++i;
        } else {
            text += c;
        }
    }
    throw EDatabaseError(text);
}
