package com.plomptiko.game.test;

import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

/** A flat JSON object of numbers and texts, as the game's analytics events carry. */
final class Json {
    private final Map<String, Object> values = new LinkedHashMap<>();
    private final String text;
    private int at = 0;

    private Json(String text) {
        this.text = text;
    }

    static Json parse(String text) {
        Json json = new Json(text);
        json.object();
        return json;
    }

    Set<String> keys() { return values.keySet(); }

    boolean hasNumber(String key) { return values.get(key) instanceof Long; }

    boolean hasText(String key) { return values.get(key) instanceof String; }

    long number(String key) {
        Object value = values.get(key);
        if (!(value instanceof Long)) throw new IllegalArgumentException("no number " + key + " in " + text);
        return (Long) value;
    }

    private void object() {
        expect('{');
        if (peek() == '}') {
            ++at;
            return;
        }
        while (true) {
            String key = string();
            expect(':');
            values.put(key, peek() == '"' ? string() : number());
            char next = text.charAt(at++);
            if (next == '}') break;
            if (next != ',') throw new IllegalArgumentException("bad JSON at " + at + ": " + text);
        }
        if (at != text.length()) throw new IllegalArgumentException("text after the object: " + text);
    }

    private String string() {
        expect('"');
        StringBuilder out = new StringBuilder();
        while (text.charAt(at) != '"') {
            char c = text.charAt(at++);
            if (c == '\\') c = text.charAt(at++);
            out.append(c);
        }
        ++at;
        return out.toString();
    }

    private Long number() {
        int start = at;
        while (at < text.length() && (Character.isDigit(text.charAt(at)) || text.charAt(at) == '-')) ++at;
        return Long.parseLong(text.substring(start, at));
    }

    private char peek() { return text.charAt(at); }

    private void expect(char c) {
        if (text.charAt(at++) != c) throw new IllegalArgumentException("expected " + c + " at " + (at - 1) + ": " + text);
    }
}
