/*
 * Opens the device's mail program with a prepared inquiry. OpenInfo gathers address, tag and
 * version, MailBody writes the plain text, and MailLink encodes the parts into one mailto link for
 * the URL opener.
 */
#include "presentation/OpenMailer.h"

#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"

std::string OpenMailer::DefaultTitle() { return Platform::Config().String("contact.subject"); }

// Returns unencoded text; MailLink escapes it later, and escaping here too would turn each "%"
// into "%25". appTag follows the version with no separator between them.
std::string OpenMailer::MailBody(const std::string& version, const std::string& appTag) {
    std::string body;
    body += "\n\n---------以下にお問い合わせ情報をご記入ください---------\n\n";
    body += "お名前\u3000\u3000\u3000\u3000: \n";
    body += "メッセージ\u3000\u3000: \n";
    body += "ご利用OS     : ";
    body += "Android";
    body += "\n";
    body += "Version    : ";
    body += version;
    body += appTag;
    return body;
}

// Percent-encodes byte by byte, so a multi-byte UTF-8 character becomes several groups: "あ" gives
// "%E3%81%82" and a blank gives "%20". Characters listed in keep pass through unchanged, except a
// zero byte.
std::string OpenMailer::Escape(const std::string& text, const std::string& keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte grows to three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside hex; the
        // cast keeps both halves within 0 to 15.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || (c != 0 && keep.find(ch) != std::string::npos)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string OpenMailer::MailLink(const std::string& address, const std::string& subject, const std::string& body) {
    // The address keeps its "@"; anything that could end it ("?", "&", "#", blanks) is encoded.
    return "mailto:" + Escape(address, "@") + "?subject=" + Escape(subject) + "&body=" + Escape(body);
}

void OpenMailer::OpenInfo() {
    const Settings& settings = Platform::Config();
    const std::string address = settings.String("contact.address");
    // Only logged: the link is still built and opened, starting with "mailto:?subject=".
    if (address.empty()) Log::Error("[OpenInfo] Error: contact.address is not set; the mail has no recipient");
    // Without an app service the version line in the mail stays blank.
    const std::string version = Platform::Services().app ? Platform::App().Version() : "";
    const std::string link = MailLink(address, Mail_Title, MailBody(version, settings.String("contact.appTag")));
    IUrlOpener* opener = Platform::Services().url;
    if (!opener) {
        Log::Error("[OpenInfo] Error: this device cannot open links");
        return;
    }
    Log::Info("お問い合わせメールを開きます");
    opener->Open(link);
}
