#pragma once
// The contact button: composes a "mailto" link to the support address with
// the subject and a form for the player to fill in (name, message, the app's
// version and the app tag), and hands it to the device's mail application.
// The address, the subject and the app tag are deployment settings:
// "contact.address", "contact.subject", "contact.appTag".
#include "platform/Component.h"

#include <string>

class OpenMailer : public Component {
public:
    std::string Mail_Title = DefaultTitle();  // the subject; a layout may set another

    void OpenInfo();

    // The form in the mail's body, ending with the version immediately followed by the tag.
    static std::string MailBody(const std::string& version, const std::string& appTag);
    // mailto:address?subject=...&body=... with both values percent-encoded.
    static std::string MailLink(const std::string& address, const std::string& subject, const std::string& body);
    // Percent-encoding (UTF-8 bytes, upper-case hex) of every character outside
    // the unreserved set of URIs: letters, digits, "-", ".", "_", "~", plus the
    // characters of keep.
    static std::string Escape(const std::string& text, const std::string& keep = "");
    static std::string DefaultTitle();
};
