// The faults in the page's code that its types do not show: values never
// used, promises left floating or given where no promise is awaited, and
// awaits of what is no promise. Types are checked by tsc (tsconfig.json).

import js from '@eslint/js';
import tseslint from 'typescript-eslint';

export default tseslint.config({
    files: ['src/**/*.mjs'],
    extends: [js.configs.recommended],
    languageOptions: {
        parser: tseslint.parser,
        parserOptions: {
            project: ['./tsconfig.json', './tsconfig.worker.json'],
            tsconfigRootDir: import.meta.dirname,
        },
    },
    plugins: { '@typescript-eslint': tseslint.plugin },
    rules: {
        'no-undef': 'off', // tsc knows the globals of the page and of the worker
        // The names and the JSON the page writes find control characters on purpose.
        'no-control-regex': 'off',
        'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none', ignoreRestSiblings: true }],
        'no-unused-expressions': 'error',
        '@typescript-eslint/no-floating-promises': 'error',
        '@typescript-eslint/no-misused-promises': 'error',
        '@typescript-eslint/await-thenable': 'error',
        '@typescript-eslint/return-await': ['error', 'in-try-catch'],
    },
});
