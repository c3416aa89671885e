// The Android host activity against the services bridge: every static method
// that ExtrasImplAndroid looks up (name and JNI signature, as the bridge
// really asks for them) is declared in android/.../PimbrellaActivity.java
// with matching Java types, the activity offers no public static method that
// nothing calls, it is the class the bridge names, and each of its native
// methods has its JNI function in the Android start-up code. The activity
// needs Android to compile, so its declarations are read from the source.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "engine/ServicesTestSupport.h"
#include "platform/ExtrasImplAndroid.h"

namespace {

// These three are initialised in the order they are written, so the root must stay above the two
// paths built from it.
const std::filesystem::path kAndroidMain = std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "android/app/src/main";
const std::filesystem::path kActivitySource = kAndroidMain / "java/org/pimbrella/app/PimbrellaActivity.java";
const std::filesystem::path kNativeSources = kAndroidMain / "cpp";

// A file that cannot be opened gives an empty string rather than an error, so the fixture checks
// that the activity source exists before it reads it.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- reading Java declarations ----

struct JavaMethod {
    std::string name;
    std::string descriptor;  // JNI form: "(ILjava/lang/String;)V"
    bool isPublic = false;
    bool isNative = false;
};

// Filled by readJavaClass. An empty slashedName is the only sign of failure, and staticMethods is
// then empty too.
struct JavaClass {
    std::string slashedName;  // "org/pimbrella/app/PimbrellaActivity"; empty when not found
    std::vector<JavaMethod> staticMethods;  // of the class itself, not of nested types
};

// Comments and the insides of string and char literals become spaces, so
// that braces and declarations can be read from what is left.
std::string blankCommentsAndLiterals(std::string_view src) {
    // The result keeps the length and the line breaks of the source, because blank only overwrites
    // characters in place. A position in one is therefore the same position in the other.
    std::string out(src);
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    size_t i = 0;
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            size_t end = src.find('\n', i);
            end = end == std::string_view::npos ? src.size() : end;
            blank(i, end);
            i = end;
        } else if (src.compare(i, 2, "/*") == 0) {
            size_t end = src.find("*/", i + 2);
            end = end == std::string_view::npos ? src.size() : end + 2;
            blank(i, end);
            // The triple quote has to be tested before the single one; otherwise the first two
            // quotes of a text block would read as an empty string.
            i = end;
        } else if (src.compare(i, 3, "\"\"\"") == 0) {
            size_t end = src.find("\"\"\"", i + 3);
            end = end == std::string_view::npos ? src.size() : end + 3;
            blank(i + 1, end - 1);
            i = end;
        } else if (src[i] == '"' || src[i] == '\'') {
            // Quotes stay and only the inside is blanked. A backslash skips the character after
            // it, so \" does not end the literal, and an unclosed literal ends at the line break.
            char quote = src[i];
            size_t k = i + 1;
            while (k < src.size() && src[k] != quote && src[k] != '\n') k += src[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Text of nothing but whitespace gives an empty string, which parameterDescriptors relies on to
// skip an empty parameter list.
std::string trim(std::string s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// What is needed to turn a simple type name into a full one: the package of the source and its
// single-type imports.
struct TypeScope {
    std::string packageSlashed;                 // "org/pimbrella/app"
    std::map<std::string, std::string> imports; // simple name -> "android/content/Context"
};

// The JNI descriptor of a Java type as written in a declaration.
std::string descriptorOf(std::string type, const TypeScope& scope) {
    // Whitespace goes first, so that "int [ ]" is recognised as an array as well.
    type = std::regex_replace(type, std::regex(R"(\s+)"), "");
    std::string dims;
    // Each [] or ... becomes one leading '[', so int[][] gives "[[I" and boolean... gives "[Z".
    // This must come before the test for a dot below, or the dots of a varargs type would make it
    // look like a qualified name.
    for (size_t p; (p = type.find("[]")) != std::string::npos || (p = type.find("...")) != std::string::npos;) {
        type.erase(p, type[p] == '[' ? 2 : 3);
        dims += '[';
    }
    static const std::map<std::string, std::string> kPrimitives = {
        {"void", "V"}, {"boolean", "Z"}, {"byte", "B"}, {"char", "C"}, {"short", "S"},
        {"int", "I"},  {"long", "J"},    {"float", "F"}, {"double", "D"}};
    // Types that Java source may use without an import. A simple name that is neither imported nor
    // listed here is taken to be in the activity's own package, so a further java.lang type used
    // in a declaration has to be added.
    static const std::set<std::string> kJavaLang = {"String", "Object", "CharSequence", "ClassLoader", "Class",
                                                    "Integer", "Long", "Boolean", "Throwable"};
    if (auto p = kPrimitives.find(type); p != kPrimitives.end()) return dims + p->second;
    std::string slashed;
    if (type.find('.') != std::string::npos) slashed = std::regex_replace(type, std::regex(R"(\.)"), "/");
    else if (auto imported = scope.imports.find(type); imported != scope.imports.end()) slashed = imported->second;
    else if (kJavaLang.contains(type)) slashed = "java/lang/" + type;
    else slashed = scope.packageSlashed + "/" + type;  // a type of the same package
    return dims + "L" + slashed + ";";
}

// "final int a, @Nullable String b, long... c" -> "ILjava/lang/String;[J"
std::string parameterDescriptors(const std::string& params, const TypeScope& scope) {
    std::string out;
    // Annotations are removed before the split at commas, so that the last whitespace left in each
    // piece is the one between type and name.
    std::stringstream list(std::regex_replace(params, std::regex(R"(@[\w.]+)"), ""));
    for (std::string param; std::getline(list, param, ',');) {
        param = trim(std::regex_replace(param, std::regex(R"(\bfinal\b)"), ""));
        if (param.empty()) continue;
        // Everything before the last whitespace is the type: "String[] c" is cut to "String[]".
        size_t nameStart = param.find_last_of(" \t\r\n");
        out += descriptorOf(param.substr(0, nameStart), scope);
    }
    return out;
}

// The range [begin, end) of the body of `class <name>` in blanked text.
std::pair<size_t, size_t> classBody(const std::string& code, const std::string& name) {
    std::smatch m;
    // Word boundaries keep a search for Host from stopping at a class called HostBase. Both a
    // missing class and braces that never balance give {0, 0}.
    if (!std::regex_search(code, m, std::regex(R"(\bclass\s+)" + name + R"(\b)"))) return {0, 0};
    size_t open = code.find('{', static_cast<size_t>(m.position(0)));
    // Counting braces is only right on blanked text: a '}' inside a char literal would otherwise
    // end the body early.
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        if (code[i] == '}' && --depth == 0) return {open + 1, i};
    }
    return {0, 0};
}

// The static methods declared directly in class `className` of the source.
JavaClass readJavaClass(std::string_view source, const std::string& className) {
    JavaClass result;
    // The matches and iterators below point into this string, so it must outlive them and stay
    // unchanged.
    const std::string code = blankCommentsAndLiterals(source);
    TypeScope scope;
    std::smatch m;
    if (std::regex_search(code, m, std::regex(R"(\bpackage\s+([\w.]+)\s*;)")))
        scope.packageSlashed = std::regex_replace(m[1].str(), std::regex(R"(\.)"), "/");
    // A named object because the iterator keeps a pointer to its regex. Wildcard and static
    // imports do not match and add nothing to the scope.
    const std::regex importLine(R"(\bimport\s+([\w.]+)\.(\w+)\s*;)");
    for (std::sregex_iterator it(code.begin(), code.end(), importLine), end; it != end; ++it)
        scope.imports[(*it)[2]] = std::regex_replace((*it)[1].str(), std::regex(R"(\.)"), "/") + "/" + (*it)[2].str();

    auto [begin, end] = classBody(code, className);
    if (begin == end) return result;
    result.slashedName = (scope.packageSlashed.empty() ? "" : scope.packageSlashed + "/") + className;

    // Groups: 1 the modifiers, 2 the return type, 3 the name, 4 the parameters. At least one
    // modifier is required, which keeps ordinary calls out, and a constructor fails for want of
    // both a type and a name.
    const std::regex declaration(
        R"(\b((?:(?:public|protected|private|static|final|synchronized|native|strictfp|abstract)\s+)+))"
        R"((?:<[^>]*>\s*)?([A-Za-z_$][\w.$]*(?:\s*\[\s*\])*)\s+([A-Za-z_$][\w$]*)\s*\(([^)]*)\))");
    int depth = 0;
    // Matches come in ascending order, so the brace depth is carried on from one to the next and
    // the body is counted through once. Depth 0 means directly in the class; for a method of a
    // nested class it is 1 or more.
    size_t scanned = begin;
    auto bodyBegin = code.begin() + static_cast<std::ptrdiff_t>(begin);
    auto bodyEnd = code.begin() + static_cast<std::ptrdiff_t>(end);
    for (std::sregex_iterator it(bodyBegin, bodyEnd, declaration), stop; it != stop; ++it) {
        // The match position is relative to the start of the body, while scanned indexes the whole
        // text.
        size_t at = begin + static_cast<size_t>(it->position(0));
        for (; scanned < at; ++scanned) depth += code[scanned] == '{' ? 1 : code[scanned] == '}' ? -1 : 0;
        // The added space lets the first modifier be found by the same " word" search as the later
        // ones.
        const std::string modifiers = " " + (*it)[1].str();
        if (depth != 0 || modifiers.find(" static") == std::string::npos) continue;  // nested or instance
        JavaMethod method;
        method.name = (*it)[3];
        method.descriptor = "(" + parameterDescriptors((*it)[4], scope) + ")" + descriptorOf((*it)[2], scope);
        method.isPublic = modifiers.find(" public") != std::string::npos;
        method.isNative = modifiers.find(" native") != std::string::npos;
        result.staticMethods.push_back(method);
    }
    return result;
}

// One indented line per method, in declaration order. It serves failure messages and is also the
// form the reader's own test compares with.
std::string describe(const std::vector<JavaMethod>& methods) {
    std::string out;
    for (const JavaMethod& m : methods) out += "\n  " + m.name + " " + m.descriptor;
    return out;
}

// ---- what the bridge asks for ----

struct Lookup {
    // The default comparison orders by method, then signature, as std::set needs; a method looked
    // up twice with one signature is kept once, while overloads stay apart.
    std::string method;
    std::string signature;
    auto operator<=>(const Lookup&) const = default;
};

// An operation added to the bridge must be called here as well. Otherwise its lookup is never
// seen: a missing Java method goes unnoticed, and an existing public one is reported as never
// called.
void callEveryOperation(ExtrasImpl& e) {
    e.getUniqueID();
    e.getVersion();
    e.doVibrate();
    e.loadAds(2);
    e.showAds(2);
    e.hideAds(2);
    e.signInUser();
    e.signOutUser();
    e.showAllAchievements();
    e.showAllLeaderboards();
    e.unlockAchievementThis("id");
    e.incrementAchievementThis("id", 1);
    e.updateLeaderboardThis("id", 1);
    e.showShareContent();
    e.openAppStore();
    e.showFBPage();
    e.showTwitterPage();
    e.openMoreGamePage();
    e.savePhoto("photo.png");
    e.sharePhoto("photo.png");
}

// Every (method, signature) the bridge looks up, read from the bridge's own
// line for each failed lookup against a class the VM does not have.
std::set<Lookup> lookupsOfEveryOperation() {
    constexpr const char* kAbsentHost = "pimbrella/jnitest/NoHostActivity";
    // Declared outside the inner block, so it captures for the whole life of the bridge object,
    // and the lines are read only after that object is gone.
    pe::test::LogCapture log;
    {
        ExtrasImplAndroid impl(nullptr, kAbsentHost);
        callEveryOperation(impl);
    }
    // The part after the host is split at the space: a line ending in ".foo (I)V" yields {"foo",
    // "(I)V"}. The host name goes into the pattern unescaped, which works because it holds only
    // letters and slashes.
    const std::regex failedLookup(std::string(R"(^JNI: [^:]+: )") + kAbsentHost + R"(\.(\S+) (\S+)$)");
    std::set<Lookup> lookups;
    for (const std::string& line : log.lines) {
        std::smatch m;
        if (std::regex_match(line, m, failedLookup)) lookups.insert({m[1], m[2]});
    }
    return lookups;
}

// ---- the checks ----

class HostActivityContractTest : public pe::test::JvmTest {
protected:
    void SetUp() override {
        // The base comes first because the lookups collected below need the running VM.
        JvmTest::SetUp();
        ASSERT_TRUE(std::filesystem::is_regular_file(kActivitySource)) << kActivitySource;
        // The class looked for has the name of the file without its extension, as Java requires of
        // a public top-level class.
        activity = readJavaClass(readText(kActivitySource), kActivitySource.stem().string());
        ASSERT_FALSE(activity.slashedName.empty()) << "no class " << kActivitySource.stem() << " in " << kActivitySource;
        lookups = lookupsOfEveryOperation();
        // With no lookups, the loop that checks each one against the activity would pass without
        // testing anything.
        ASSERT_FALSE(lookups.empty()) << "no failed lookup was logged; has the JNI bridge's log line changed?";
    }

    // Both name and descriptor must agree, so an overload with other types does not count. The
    // pointer refers into activity.staticMethods and is null when nothing fits.
    const JavaMethod* declared(const Lookup& lookup) const {
        for (const JavaMethod& m : activity.staticMethods)
            if (m.name == lookup.method && m.descriptor == lookup.signature) return &m;
        return nullptr;
    }

    JavaClass activity;
    std::set<Lookup> lookups;
};

// The other checks compare only methods, so a moved package or renamed class would show up here
// alone.
TEST_F(HostActivityContractTest, TheActivityIsTheHostClassTheBridgeNames) {
    EXPECT_EQ(activity.slashedName, ExtrasImplAndroid::kHostClass);
}

TEST_F(HostActivityContractTest, EveryHostMethodTheBridgeLooksUpIsDeclaredWithItsTypes) {
    for (const Lookup& lookup : lookups) {
        const JavaMethod* m = declared(lookup);
        EXPECT_NE(m, nullptr) << "the bridge calls static " << lookup.method << " " << lookup.signature
                              << "; PimbrellaActivity.java declares these static methods:"
                              << describe(activity.staticMethods);
        // The expectation above does not stop the test, so that every mismatch is reported in one
        // run; a null must therefore be kept from the next check.
        if (m) {
            EXPECT_FALSE(m->isNative) << lookup.method << " must be a Java method, not a native one";
        }
    }
}

TEST_F(HostActivityContractTest, EveryPublicStaticMethodOfTheActivityIsOneTheBridgeCalls) {
    for (const JavaMethod& m : activity.staticMethods) {
        // Non-public methods are the activity's own helpers, and native ones are called from Java
        // towards C++, so neither is expected among the lookups.
        if (!m.isPublic || m.isNative) continue;
        EXPECT_TRUE(lookups.contains({m.name, m.descriptor}))
            << "PimbrellaActivity." << m.name << " " << m.descriptor
            << " is public static but the bridge never calls it (renamed on the native side?)";
    }
}

TEST_F(HostActivityContractTest, EveryNativeMethodOfTheActivityHasItsJniFunction) {
    // The sources directly in the folder are joined into one text, so it does not matter which
    // .cpp file defines a function.
    std::string nativeCode;
    for (const auto& entry : std::filesystem::directory_iterator(kNativeSources))
        if (entry.path().extension() == ".cpp") nativeCode += readText(entry.path());
    // JNI name mangling: underscores are escaped before slashes turn into underscores. For a_b/C
    // this gives a_1b_C; the other way round the separator would be escaped too, giving a_1b_1C.
    std::string mangledClass = std::regex_replace(activity.slashedName, std::regex("_"), "_1");
    mangledClass = std::regex_replace(mangledClass, std::regex("/"), "_");
    int natives = 0;
    for (const JavaMethod& m : activity.staticMethods) {
        if (!m.isNative) continue;
        ++natives;
        std::string symbol = "Java_" + mangledClass + "_" + std::regex_replace(m.name, std::regex("_"), "_1");
        EXPECT_TRUE(std::regex_search(nativeCode, std::regex(R"(\b)" + symbol + R"(\s*\()")))
            << symbol << " (for " << m.name << " " << m.descriptor << ") is not defined in " << kNativeSources;
    }
    // Guards against a pass in which the loop found no native method to check.
    EXPECT_GE(natives, 1) << "the activity declares no native entry; how does it start the game?";
}

// Needs neither the VM nor the Android sources. The sample holds the traps the reader must
// survive: braces and declarations inside literals and comments, an instance method, a nested
// class, and parameters spread over two lines.
TEST(JavaDeclarationReader, ReadsTheStaticMethodsOfTheClassItselfWithTheirJniTypes) {
    const char* source = R"java(
package p.q;
import java.util.List;
import android.content.Context;
/* public static void commented(int x) {} */
public class Host extends Base {
    // public static void alsoCommented() {}
    private static final String URL = "https://example.org/{";
    private static final char BRACE = '}';
    @Override
    public static String name() { return "public static void inString() {"; }
    public static void many(final int a,
                            @Deprecated long b, String[] c, java.lang.String d, Context e, boolean... f) {
        if (a > 0) { b++; }
    }
    private static native void hook(ClassLoader loader);
    public void instance(int a) {}
    static final class Inner { public static void nested(int a) {} }
    public static int[][] grid(Helper h) { return null; }
}
)java";
    // In the expected text, Context is resolved through its import, while Helper, neither imported
    // nor listed, falls to the package as p/q/Helper.
    JavaClass c = readJavaClass(source, "Host");
    EXPECT_EQ(c.slashedName, "p/q/Host");
    EXPECT_EQ(describe(c.staticMethods),
              "\n  name ()Ljava/lang/String;"
              "\n  many (IJ[Ljava/lang/String;Ljava/lang/String;Landroid/content/Context;[Z)V"
              "\n  hook (Ljava/lang/ClassLoader;)V"
              "\n  grid (Lp/q/Helper;)[[I");
    // Stops here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(c.staticMethods.size(), 4u);
    EXPECT_TRUE(c.staticMethods[0].isPublic);
    EXPECT_FALSE(c.staticMethods[2].isPublic);
    EXPECT_TRUE(c.staticMethods[2].isNative);
    EXPECT_TRUE(readJavaClass(source, "Missing").slashedName.empty());
}

}  // namespace
