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
     * (intent:, file:, content:) could start anything on the device.
     */
    static boolean isWebAddress(String url) {
        String lower = url.toLowerCase(Locale.ROOT);
        return lower.startsWith("https://") || lower.startsWith("http://");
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
