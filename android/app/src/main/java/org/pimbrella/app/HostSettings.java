package org.pimbrella.app;

import java.io.IOException;
import java.io.InputStream;
import java.util.Collections;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;

import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;

import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.xml.sax.SAXException;
import org.xml.sax.helpers.DefaultHandler;

/**
 * The pages and the share text of the app's settings file, app-settings.plist
 * in the assets: one dictionary of strings, the same file the native game
 * reads. Plain Java (no Android classes), so it compiles on a desktop JDK.
 */
final class HostSettings {
    static final HostSettings EMPTY = new HostSettings(Collections.<String, String>emptyMap());

    final String rateUrl;       // the app's store page
    final String facebookUrl;
    final String twitterUrl;
    final String moreGamesUrl;
    final String shareText;     // what the share sheet hands out

    private HostSettings(Map<String, String> values) {
        rateUrl = valueOf(values, "rateUrl");
        facebookUrl = valueOf(values, "facebookUrl");
        twitterUrl = valueOf(values, "twitterUrl");
        moreGamesUrl = valueOf(values, "moreGamesUrl");
        shareText = valueOf(values, "shareText");
    }

    /** Reads a property list whose root is a dictionary; other value kinds are skipped. */
    static HostSettings read(InputStream plist) throws IOException {
        try {
            DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
            factory.setExpandEntityReferences(false);
            factory.setIgnoringComments(true);
            DocumentBuilder builder = factory.newDocumentBuilder();
            builder.setErrorHandler(new DefaultHandler());  // throws, without printing to stderr
            Document document = builder.parse(plist);
            Element dict = firstChildElement(document.getDocumentElement());
            if (dict == null || !dict.getTagName().equals("dict")) {
                throw new IOException("the property list's root is not a dictionary");
            }
            return new HostSettings(stringsOf(dict));
        } catch (ParserConfigurationException | SAXException e) {
            throw new IOException("unreadable property list: " + e.getMessage(), e);
        }
    }

    /**
     * Only web pages leave the app: a settings value of another scheme
     * (intent:, file:, content:) could start anything on the device, and an
     * address on a name kept for examples is a stand-in, not a page. The
     * native game applies the same rule (OpenUrl.h): a readable host, no
     * whitespace, control character or backslash.
     */
    static boolean isWebAddress(String url) {
        return isWebUrl(url) && !isStandInAddress(url);
    }

    /** An http:// or https:// address whose host can be read. */
    static boolean isWebUrl(String url) {
        for (int i = 0; i < url.length(); i++) {
            char c = url.charAt(i);
            if (c <= 0x20 || c == 0x7f || c == '\\') return false;
        }
        return !hostOf(url).isEmpty();
    }

    /** Whether the host is example, example.com, .net, .org, invalid or a name under them. */
    static boolean isStandInAddress(String url) {
        String host = hostOf(url).toLowerCase(Locale.ROOT);
        if (host.endsWith(".")) host = host.substring(0, host.length() - 1);
        if (host.isEmpty()) return false;
        for (String name : STAND_IN_NAMES) {
            if (host.equals(name) || host.endsWith("." + name)) return true;
        }
        return false;
    }

    private static final String[] STAND_IN_NAMES = {"example", "example.com", "example.net", "example.org", "invalid"};

    /** The host as written (an IPv6 literal with its brackets), or "" when it cannot be read. */
    private static String hostOf(String url) {
        String lower = url.toLowerCase(Locale.ROOT);
        String rest;
        if (lower.startsWith("https://")) rest = url.substring(8);
        else if (lower.startsWith("http://")) rest = url.substring(7);
        else return "";
        int end = rest.length();
        for (char stop : new char[] {'/', '?', '#'}) {
            int at = rest.indexOf(stop);
            if (at >= 0 && at < end) end = at;
        }
        String authority = rest.substring(0, end);
        int at = authority.lastIndexOf('@');
        if (at >= 0) authority = authority.substring(at + 1);
        int hostEnd;
        if (authority.startsWith("[")) {
            hostEnd = authority.indexOf(']');
            if (hostEnd < 0) return "";
            hostEnd++;
            for (char c : authority.substring(1, hostEnd - 1).toCharArray()) {
                if (Character.digit(c, 16) < 0 && c != ':' && c != '.') return "";
                if (c > 0x7f) return "";
            }
        } else {
            int colon = authority.indexOf(':');
            hostEnd = colon >= 0 ? colon : authority.length();
            String name = authority.substring(0, hostEnd);
            // Labels are never empty; one trailing dot names the same host.
            if (name.startsWith(".") || name.contains("..")) return "";
            for (char c : name.toCharArray()) {
                boolean ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                if (!ascii && c != '-' && c != '.' && c != '_') return "";
            }
        }
        String port = authority.substring(hostEnd);
        if (!port.isEmpty()) {
            if (port.charAt(0) != ':') return "";
            for (char c : port.substring(1).toCharArray()) {
                if (c < '0' || c > '9') return "";
            }
        }
        return authority.substring(0, hostEnd);
    }

    private static Map<String, String> stringsOf(Element dict) {
        Map<String, String> values = new HashMap<>();
        String key = null;
        for (Element e = firstChildElement(dict); e != null; e = nextSiblingElement(e)) {
            if (e.getTagName().equals("key")) {
                key = e.getTextContent().trim();
            } else {
                if (key != null && e.getTagName().equals("string")) values.put(key, e.getTextContent().trim());
                key = null;
            }
        }
        return values;
    }

    private static String valueOf(Map<String, String> values, String key) {
        String value = values.get(key);
        return value == null ? "" : value;
    }

    private static Element firstChildElement(Node parent) {
        Node n = parent == null ? null : parent.getFirstChild();
        while (n != null && n.getNodeType() != Node.ELEMENT_NODE) n = n.getNextSibling();
        return (Element) n;
    }

    private static Element nextSiblingElement(Node node) {
        Node n = node.getNextSibling();
        while (n != null && n.getNodeType() != Node.ELEMENT_NODE) n = n.getNextSibling();
        return (Element) n;
    }
}
