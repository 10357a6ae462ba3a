// Copyright 2026 The gap_report authors.
//
// Reads the DOM that a browser serialises (Chromium's --dump-dom) back into
// a tree of elements, for tests that check what a page became once a real
// browser had parsed it. It knows that serialisation's form only: every
// element but the void ones closed, attribute values in double quotes, and
// text with &amp; &lt; &gt; &quot; &nbsp; and nothing else escaped.

#ifndef GAP_REPORT_TESTS_DOM_READER_H_
#define GAP_REPORT_TESTS_DOM_READER_H_

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct DomElement {
  std::string tag;
  std::map<std::string, std::string> attributes;
  std::vector<std::unique_ptr<DomElement>> children;
  /// All the text inside the element, its children's included, decoded.
  std::string text;

  /// Whether the class attribute names `name`.
  bool has_class(std::string_view name) const {
    auto found = attributes.find("class");
    if (found == attributes.end()) return false;
    const std::string& classes = found->second;
    for (size_t at = 0; at < classes.size();) {
      size_t end = classes.find(' ', at);
      if (end == std::string::npos) end = classes.size();
      if (std::string_view(classes).substr(at, end - at) == name) return true;
      at = end + 1;
    }
    return false;
  }

  /// The elements below this one, in document order, that `match` accepts.
  template <typename Match>
  std::vector<const DomElement*> find_if(const Match& match) const {
    std::vector<const DomElement*> found;
    collect(match, &found);
    return found;
  }
  /// The same, by tag name and, where given, a class.
  std::vector<const DomElement*> find_all(std::string_view tag,
                                          std::string_view class_name = {}) const {
    return find_if([&](const DomElement& e) {
      return e.tag == tag && (class_name.empty() || e.has_class(class_name));
    });
  }
  /// The children with this tag name.
  std::vector<const DomElement*> children_named(std::string_view tag) const {
    std::vector<const DomElement*> found;
    for (const auto& child : children)
      if (child->tag == tag) found.push_back(child.get());
    return found;
  }

 private:
  template <typename Match>
  void collect(const Match& match, std::vector<const DomElement*>* found) const {
    for (const auto& child : children) {
      if (match(*child)) found->push_back(child.get());
      child->collect(match, found);
    }
  }
};

namespace dom_reader_detail {

inline std::string decode(std::string_view text) {
  static const struct {
    std::string_view reference;
    std::string_view text;
  } kReferences[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}};
  std::string decoded;
  for (size_t at = 0; at < text.size();) {
    bool replaced = false;
    if (text[at] == '&') {
      for (const auto& r : kReferences) {
        if (text.substr(at, r.reference.size()) == r.reference) {
          decoded += r.text;
          at += r.reference.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) decoded += text[at++];
  }
  return decoded;
}

inline bool is_void(std::string_view tag) {
  for (std::string_view v : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                             "meta", "param", "source", "track", "wbr"}) {
    if (tag == v) return true;
  }
  return false;
}

/// Elements whose text is serialised as it is, unescaped.
inline bool is_raw_text(std::string_view tag) {
  return tag == "style" || tag == "script";
}

[[noreturn]] inline void fail(const std::string& what, size_t at) {
  throw std::runtime_error("DOM text at byte " + std::to_string(at) + ": " + what);
}

}  // namespace dom_reader_detail

/// The document's root: an element without a tag that holds <html>.
inline std::unique_ptr<DomElement> read_dom(std::string_view dom) {
  using namespace dom_reader_detail;
  auto root = std::make_unique<DomElement>();
  std::vector<DomElement*> open = {root.get()};
  const auto add_text = [&open](const std::string& text) {
    for (DomElement* e : open)
      e->text += text;
  };
  size_t at = 0;
  while (at < dom.size()) {
    if (dom[at] != '<') {
      size_t end = dom.find('<', at);
      if (end == std::string_view::npos) end = dom.size();
      add_text(decode(dom.substr(at, end - at)));
      at = end;
    } else if (dom.substr(at, 4) == "<!--") {
      size_t end = dom.find("-->", at);
      if (end == std::string_view::npos) fail("unclosed comment", at);
      at = end + 3;
    } else if (dom.substr(at, 2) == "<!") {
      size_t end = dom.find('>', at);
      if (end == std::string_view::npos) fail("unclosed declaration", at);
      at = end + 1;
    } else if (dom.substr(at, 2) == "</") {
      size_t end = dom.find('>', at);
      if (end == std::string_view::npos) fail("unclosed end tag", at);
      std::string_view tag = dom.substr(at + 2, end - at - 2);
      if (open.size() < 2 || open.back()->tag != tag)
        fail("</" + std::string(tag) + "> closes no open element", at);
      open.pop_back();
      at = end + 1;
    } else {
      auto element = std::make_unique<DomElement>();
      size_t i = at + 1;
      while (i < dom.size() && dom[i] != ' ' && dom[i] != '>' && dom[i] != '/')
        element->tag += dom[i++];
      for (;;) {
        while (i < dom.size() && dom[i] == ' ')
          ++i;
        if (i >= dom.size()) fail("unclosed tag", at);
        if (dom[i] == '>') break;
        size_t name_end = dom.find_first_of("= >", i);
        if (name_end == std::string_view::npos) fail("unclosed tag", at);
        std::string name(dom.substr(i, name_end - i));
        std::string value;
        i = name_end;
        if (dom[i] == '=') {
          if (i + 1 >= dom.size() || dom[i + 1] != '"') fail("unquoted attribute", i);
          size_t close = dom.find('"', i + 2);
          if (close == std::string_view::npos) fail("unclosed attribute", i);
          value = decode(dom.substr(i + 2, close - i - 2));
          i = close + 1;
        }
        element->attributes[name] = value;
      }
      at = i + 1;
      DomElement* added = element.get();
      open.back()->children.push_back(std::move(element));
      if (is_raw_text(added->tag)) {
        size_t end = dom.find("</" + added->tag + ">", at);
        if (end == std::string_view::npos) fail("unclosed " + added->tag, at);
        added->text = std::string(dom.substr(at, end - at));
        at = end + added->tag.size() + 3;
      } else if (!is_void(added->tag)) {
        open.push_back(added);
      }
    }
  }
  if (open.size() != 1) fail("<" + open.back()->tag + "> is not closed", at);
  return root;
}

#endif  // GAP_REPORT_TESTS_DOM_READER_H_
