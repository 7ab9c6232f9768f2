/*
 * Gives the login page's address only for text with a dot after its first character.
 */
#include "browser/login_address.h"

#include "store/web_address.h"

std::optional<QUrl> loginPageAddress(const QString& text) {
    if (text.indexOf(QLatin1Char('.'), 1) < 0)
        return std::nullopt;
    return webAddress(text);
}
