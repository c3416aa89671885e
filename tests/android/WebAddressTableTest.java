package org.pimbrella.app;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.List;

/**
 * The host's rule for the addresses it opens, against the table the native
 * game's test reads (tests/fixtures/addresses/web_addresses.tsv): a web
 * address is opened only when it is a web address and not a stand-in.
 * Exits 1 naming every row that disagrees.
 */
public final class WebAddressTableTest {
    public static void main(String[] args) throws IOException {
        List<String> lines = Files.readAllLines(Paths.get(args[0]), StandardCharsets.UTF_8);
        int rows = 0;
        int wrong = 0;
        for (String line : lines) {
            if (line.startsWith("#")) continue;
            String[] fields = line.split("\t", -1);
            String url = unescaped(fields[0]);
            boolean web = fields[1].equals("yes");
            boolean standIn = fields[2].equals("yes");
            rows++;
            if (HostSettings.isWebUrl(url) != web || HostSettings.isStandInAddress(url) != standIn
                    || HostSettings.isWebAddress(url) != (web && !standIn)) {
                System.err.println("disagrees: " + fields[0] + " (web " + fields[1] + ", stand-in " + fields[2] + ")");
                wrong++;
            }
        }
        if (rows == 0) {
            System.err.println("no rows in " + args[0]);
            System.exit(1);
        }
        System.exit(wrong == 0 ? 0 : 1);
    }

    /** The table's escapes (\n \t \r \s \\ \xHH) as the bytes they name, read as UTF-8. */
    private static String unescaped(String text) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c != '\\' || i + 1 == text.length()) {
                out.write(c);
                continue;
            }
            char e = text.charAt(++i);
            if (e == 'x' && i + 2 < text.length()) {
                out.write(Integer.parseInt(text.substring(i + 1, i + 3), 16));
                i += 2;
            } else {
                out.write(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 's' ? ' ' : e);
            }
        }
        return new String(out.toByteArray(), StandardCharsets.UTF_8);
    }
}
