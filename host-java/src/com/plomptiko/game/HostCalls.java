package com.plomptiko.game;

import java.util.ArrayList;
import java.util.List;

/** Every call the game made into the host classes, in order, as "method(arguments)". */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    static synchronized void record(String method, String arguments) {
        calls.add(method + "(" + arguments + ")");
    }

    public static synchronized List<String> all() {
        return new ArrayList<>(calls);
    }

    /** The arguments of every call of one method, in order. */
    public static synchronized List<String> of(String method) {
        List<String> out = new ArrayList<>();
        String prefix = method + "(";
        for (String call : calls) {
            if (call.startsWith(prefix)) out.add(call.substring(prefix.length(), call.length() - 1));
        }
        return out;
    }

    public static synchronized void clear() {
        calls.clear();
    }
}
