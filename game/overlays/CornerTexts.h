// The long texts of the grown-ups' corner: the privacy page's own words
// (the site's privacy.html, compiled in) and what the game says about itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The page's headings and paragraphs as plain text, in order, then the
// deployer's privacy address where the app settings name a web page.
std::vector<std::string> privacyParagraphs();
// A page's <h1>, <h2> and <p> texts: tags dropped, entities decoded, blanks
// made single.
std::vector<std::string> pageParagraphs(std::string_view html);
// Version, the picture pack's scale and what the builds do and do not hold.
std::vector<std::string> aboutParagraphs();

// The compiled-in privacy page (cmake/PrivacyPage.cmake).
std::string_view privacyPageHtml();
